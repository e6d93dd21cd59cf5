// The audio backend that plays through SDL_mixer: one mixer channel per decoded voice,
// 32 of them so one-shots overlap; streamed clips play through its music hook.
// Relies on SDL2_mixer through MixerLibrary, AudioClip samples and StreamMixer.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/StreamMixer.h"

struct Mix_Chunk;
struct _SDL_AudioStream;

namespace engine {

struct MixerLibrary;

class SdlMixerBackend : public AudioBackend {
 public:
  static constexpr int kChannels = 32;

  // Opens the default device; null, with the reason in `error`, when there is none.
  static std::unique_ptr<SdlMixerBackend> Open(std::string& error);
  ~SdlMixerBackend() override;

  std::string name() const override;
  VoiceId Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) override;
  void Stop(VoiceId voice) override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void SetAllPaused(bool paused) override;
  int64_t mixedFrames() const override { return mixedCount_.load(std::memory_order_relaxed); }

 private:
  SdlMixerBackend(const MixerLibrary& mix, int frequency, uint16_t format, int channels);
  // SDL_mixer's music hook, on the audio thread.
  static void MixStreams(void* self, uint8_t* stream, int bytes);
  // Counts what the mixer hands the device, on the audio thread.
  static void CountMixed(void* self, uint8_t* stream, int bytes);
  Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip);
  // The channel still playing this voice, or -1 once the mixer gave it to another.
  int ChannelOf(VoiceId voice) const;

  struct ChunkDeleter {
    void operator()(Mix_Chunk* chunk) const;
  };
  struct CachedChunk {
    std::shared_ptr<AudioClip> clip;  // held so the address cannot be reused by another clip
    std::unique_ptr<Mix_Chunk, ChunkDeleter> chunk;
  };
  const MixerLibrary* mix_;
  std::map<const AudioClip*, CachedChunk> chunks_;
  std::vector<VoiceId> channelVoice_;  // which voice each channel last started
  std::map<VoiceId, int> voiceChannel_;
  StreamMixer streams_;
  // Set when the device did not open in the clip format (16-bit stereo at 44100 Hz).
  _SDL_AudioStream* toDevice_ = nullptr;
  std::vector<int16_t> mixed_;
  bool deviceTakesClips_ = false;
  VoiceId next_ = 1;
  bool warnedFull_ = false;
  int bytesPerFrame_ = 4;
  std::atomic<int64_t> mixedCount_{0};
};

}  // namespace engine
