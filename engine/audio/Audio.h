// The audio system: picks the backend, keeps the audio clock, refreshes sources each frame.
// Relies on AudioBackend, AudioSource and the engine's unscaled clock.
#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioSource;
class Scene;

// Registers AudioSource with the content loader.
void RegisterAudioComponents();
// Registers the AudioClip loader for ".ogg" and ".wav" under content/Audio/ and elsewhere.
void RegisterAudioLoaders();

// One of the engine's documented singletons: there is one sound device.
//
// The app wires it once at start:
//   Audio::Open(headless);   // logs one line saying what plays the sound
//   Audio::Attach(scene);    // the per-frame refresh, as a Render hook
// calls Audio::SetPaused(true/false) alongside Scene::BroadcastApplicationPause,
// and Audio::Close() before it exits.
class Audio {
 public:
  // Headless runs are silent; otherwise SDL_mixer, or silence when no device opens.
  static void Open(bool headless);
  // Uses the given backend (tests pass a recording one).
  static void Open(std::unique_ptr<AudioBackend> backend);
  // Cuts every voice and releases the device.
  static void Close();
  // The open backend; a silent one is opened on first use if nobody chose.
  static AudioBackend& backend();

  // Adds the per-frame Update to the scene's Render stage.
  static void Attach(Scene& scene);
  static void Update();

  // The application's pause: every voice holds and the audio clock stops.
  static void SetPaused(bool paused);
  static bool paused();
  // Seconds of unscaled time while not paused; what clip lengths are measured on.
  static float Now();

  // Scales every source, such as for a sound on/off setting; applied in Update.
  static void SetMasterVolume(float volume);
  // The backend's mixedFrames(): -1 when no device mixes.
  static int64_t MixedFrames() { return backend().mixedFrames(); }
  static float masterVolume();

 private:
  friend class AudioSource;
  static void Register(AudioSource& source);
  static void Unregister(AudioSource& source);
};

}  // namespace engine
