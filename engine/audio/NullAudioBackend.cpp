// The silent audio backend's bookkeeping.
// Relies on nothing beyond AudioBackend.
#include "engine/audio/NullAudioBackend.h"

namespace engine {

VoiceId NullAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  const VoiceId id = next_++;
  voices_[id] = Voice{clip, volume, loop, false};
  return id;
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

}  // namespace engine
