// A backend that plays nothing but keeps what it was asked to play (headless, no device, tests).
// Relies on AudioBackend.
#pragma once

#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend : public AudioBackend {
 public:
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;
    bool loop = false;
    bool paused = false;
  };

  NullAudioBackend() { spare_.reserve(kSpareNodes); }

  std::string name() const override { return "silent"; }
  VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetAllPaused(bool paused) override { allPaused_ = paused; }

  // Voices started and not yet stopped.
  const std::map<VoiceId, Voice>& voices() const { return voices_; }
  bool allPaused() const { return allPaused_; }

 private:
  std::map<VoiceId, Voice> voices_;
  // Nodes of stopped voices, used again so a steady game allocates nothing per sound.
  static constexpr size_t kSpareNodes = 64;
  std::vector<std::map<VoiceId, Voice>::node_type> spare_;
  VoiceId next_ = 1;
  bool allPaused_ = false;
};

}  // namespace engine
