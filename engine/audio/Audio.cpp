// The audio system's state: backend choice, clock, and the sources it refreshes.
// Relies on SdlMixerBackend, NullAudioBackend, AudioSource and Time.
#include "engine/audio/Audio.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlMixerBackend.h"
#include "engine/content/Fields.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Keeps one process-wide record of the sound backend, the registered sources and the pause clock,
// and drives the sources from it. Attach hooks Update into the render stage, where each live
// source is refreshed with the backend and one shared time. Pause state and master volume are held
// outside the backend, so they survive Close and a later Open.
struct AudioState {
  std::unique_ptr<AudioBackend> backend;
  std::vector<Ref<AudioSource>> sources;
  bool paused = false;
  float pausedAt = 0.0f;
  float pausedTotal = 0.0f;
  float masterVolume = 1.0f;
};

AudioState& State() {
  static AudioState state;
  return state;
}

// Drops references that no longer resolve, then visits the rest. The callback must not register or
// unregister a source, as that would change the vector during the loop.
template <typename F>
void ForEachSource(F&& f) {
  auto& sources = State().sources;
  std::erase_if(sources, [](const Ref<AudioSource>& r) { return !r; });
  for (const Ref<AudioSource>& r : sources)
    if (AudioSource* s = r.Get()) f(*s);
}
}  // namespace

void RegisterAudioComponents() {
  RegisterComponent<AudioSource>("AudioSource");
}

void RegisterAudioLoaders() {
  Resources::RegisterLoader<AudioClip>({".ogg", ".wav"}, &AudioClip::Load);
}

void Audio::Open(bool headless) {
  if (headless) {
    Open(std::make_unique<NullAudioBackend>());
    Log::Info("Audio: headless run, running silent");
    return;
  }
  std::string error;
  if (auto mixer = SdlMixerBackend::Open(error)) {
    const std::string name = mixer->name();
    Open(std::move(mixer));
    Log::Infof("Audio: playing through {}", name);
    return;
  }
  Open(std::make_unique<NullAudioBackend>());
  Log::Infof("Audio: no device, running silent ({})", error);
}

void Audio::Open(std::unique_ptr<AudioBackend> backend) {
  Close();
  State().backend = std::move(backend);
  // A backend opened during a pause has to be held here, since SetPaused returns early while the
  // flag is unchanged.
  if (State().paused) State().backend->SetAllPaused(true);
}

void Audio::Close() {
  auto& s = State();
  if (!s.backend) return;
  // Sources are stopped while the backend still exists; the reset below destroys it.
  ForEachSource([](AudioSource& source) { source.Stop(); });
  s.backend.reset();
}

AudioBackend& Audio::backend() {
  auto& s = State();
  if (!s.backend) s.backend = std::make_unique<NullAudioBackend>();
  return *s.backend;
}

void Audio::Attach(Scene& scene) {
  scene.AddHook(FrameStage::Render, [] { Audio::Update(); });
}

void Audio::Update() {
  // Checked first because backend() would otherwise create a silent one.
  if (!State().backend) return;
  AudioBackend& b = backend();
  const float now = Now();
  ForEachSource([&](AudioSource& source) { source.Refresh(b, now); });
}

void Audio::SetPaused(bool paused) {
  auto& s = State();
  if (paused == s.paused) return;
  if (paused) {
    // Read before the flag is set: once paused is true, Now returns the old pausedAt.
    s.pausedAt = Now();
    s.paused = true;
  } else {
    s.paused = false;
    // Replaces the total instead of adding to it, because pausedAt is audio time and already
    // excludes earlier pauses. Pausing at 10 and resuming at 14 gives 4; pausing again at 20
    // stores 16, and resuming at 25 gives 9, so Now continues from 16.
    s.pausedTotal = Time::unscaledTime() - s.pausedAt;
  }
  if (!s.backend) return;
  s.backend->SetAllPaused(paused);
  // Resuming everything must not wake a source its owner paused.
  if (!paused) ForEachSource([&](AudioSource& source) { source.HoldIfPaused(*s.backend); });
}

bool Audio::paused() {
  return State().paused;
}

float Audio::Now() {
  const auto& s = State();
  return s.paused ? s.pausedAt : Time::unscaledTime() - s.pausedTotal;
}

void Audio::SetMasterVolume(float volume) {
  State().masterVolume = std::clamp(volume, 0.0f, 1.0f);
}
float Audio::masterVolume() {
  return State().masterVolume;
}

void Audio::Register(AudioSource& source) {
  auto& sources = State().sources;
  // Compared by id, so a source registered twice is still refreshed once per Update.
  if (std::none_of(sources.begin(), sources.end(),
                   [&](const Ref<AudioSource>& r) { return r.id() == source.id(); }))
    sources.emplace_back(source);
}

void Audio::Unregister(AudioSource& source) {
  std::erase_if(State().sources, [&](const Ref<AudioSource>& r) { return r.id() == source.id(); });
}

}  // namespace engine
