// AudioSource: a clip, looping or once, plus overlapping one-shots, timed on the audio clock.
// Relies on Audio for the backend, the clock and the per-frame refresh.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"

namespace engine {

// isPlaying follows each clip's length on the audio clock rather than the device,
// so headless and windowed runs agree on what is playing.
class AudioSource : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;  // 0..1; a change reaches what is playing by the end of the frame
  bool loop = false;    // read when Play starts the clip
  bool playOnAwake = true;

  static void Describe(Fields<AudioSource>& f);

  // Starts `clip` from the beginning, replacing what Play started before; one-shots go on.
  // Ignored while the source is disabled or its object inactive.
  void Play();
  // Cuts the clip and every one-shot.
  void Stop();
  // Holds everything where it is until UnPause; isPlaying reads false meanwhile.
  void Pause();
  void UnPause();
  bool isPaused() const { return paused_; }
  // Plays a clip over whatever is playing, at volume * volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1.0f);
  // True from Play until the clip's length has passed (until Stop when looping),
  // and while any one-shot still plays.
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Audio;

  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<AudioClip> clip;
    float start = 0.0f;  // on the audio clock
    float scale = 1.0f;
    float applied = 0.0f;  // the volume the backend has
    bool loop = false;
  };

  Voice StartVoice(std::shared_ptr<AudioClip> what, float scale, bool looping);
  bool Ended(const Voice& v, float now) const;
  float VolumeOf(const Voice& v) const;
  // Called by Audio once a frame: ends voices whose time is up, passes on volume changes.
  void Refresh(AudioBackend& backend, float now);
  // After the whole backend resumed: voices of a paused source pause again.
  void HoldIfPaused(AudioBackend& backend);
  // Forgets every voice, without telling the backend.
  void DropVoices();
  template <typename F>
  void ForEachVoice(F&& f);

  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
  bool paused_ = false;
  float pausedAt_ = 0.0f;
};

}  // namespace engine
