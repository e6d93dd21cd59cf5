// The silent audio backend's bookkeeping.
// Relies on nothing beyond AudioBackend.
#include "engine/audio/NullAudioBackend.h"

namespace engine {

VoiceId NullAudioBackend::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  const VoiceId id = next_++;
  if (spare_.empty()) {
    voices_[id] = Voice{clip, volume, loop, false};
    return id;
  }
  // Reuses a stopped voice's map node under the new id, so no allocation is needed. Assigning a
  // whole Voice overwrites what was left of the old one, its paused flag included.
  auto node = std::move(spare_.back());
  spare_.pop_back();
  node.key() = id;
  node.mapped() = Voice{clip, volume, loop, false};
  voices_.insert(std::move(node));
  return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
  auto node = voices_.extract(voice);
  if (node.empty()) return;
  // Drops the clip now, or a spare node would keep it alive until its reuse. Beyond kSpareNodes
  // the node is freed on return.
  node.mapped().clip.reset();
  if (spare_.size() < kSpareNodes) spare_.push_back(std::move(node));
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.volume = volume;
}

void NullAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}

}  // namespace engine
