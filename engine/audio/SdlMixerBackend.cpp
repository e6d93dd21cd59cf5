// Playing voices through SDL_mixer channels, clips handed over as in-memory WAVs.
// Relies on SDL2_mixer, which converts them to the format the device opened with.
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A canonical 16-bit PCM WAV of the clip's samples.
std::vector<uint8_t> WavImage(const AudioClip& clip) {
  const uint32_t dataBytes = static_cast<uint32_t>(clip.data().size() * sizeof(int16_t));
  const uint32_t channels = static_cast<uint32_t>(clip.channels());
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  out.insert(out.end(), {'R', 'I', 'F', 'F'});
  PutLe(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, channels, 2);
  PutLe(out, AudioClip::kFrequency, 4);
  PutLe(out, AudioClip::kFrequency * channels * 2, 4);
  PutLe(out, channels * 2, 2);
  PutLe(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(out, dataBytes, 4);
  for (int16_t s : clip.data()) PutLe(out, static_cast<uint16_t>(s), 2);
  return out;
}

int MixVolume(float volume) {
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

void SdlMixerBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
  Mix_FreeChunk(chunk);
}

SdlMixerBackend::SdlMixerBackend() : channelVoice_(kChannels, 0) {}

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (Mix_OpenAudio(AudioClip::kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
    error = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  return std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend());
}

SdlMixerBackend::~SdlMixerBackend() {
  Mix_HaltChannel(-1);
  chunks_.clear();
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlMixerBackend::name() const {
  const char* driver = SDL_GetCurrentAudioDriver();
  return std::string("SDL_mixer on ") + (driver ? driver : "an unknown driver");
}

Mix_Chunk* SdlMixerBackend::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk.get();
  const std::vector<uint8_t> wav = WavImage(*clip);
  Mix_Chunk* chunk =
      Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!chunk) {
    Log::Errorf("Audio: cannot prepare '{}': {}", clip->name(), Mix_GetError());
    return nullptr;
  }
  chunks_[clip.get()] = CachedChunk{clip, std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk)};
  return chunk;
}

int SdlMixerBackend::ChannelOf(VoiceId voice) const {
  auto it = voiceChannel_.find(voice);
  if (it == voiceChannel_.end() || channelVoice_[static_cast<size_t>(it->second)] != voice)
    return -1;
  return it->second;
}

VoiceId SdlMixerBackend::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  if (!clip) return 0;
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return 0;
  // Pick the channel first so its volume is set before the first sample sounds.
  int channel = -1;
  for (int c = 0; c < kChannels && channel < 0; ++c)
    if (!Mix_Playing(c)) channel = c;
  if (channel < 0) {
    if (!warnedFull_)
      Log::Infof("Audio: all {} channels busy; extra sounds are dropped", kChannels);
    warnedFull_ = true;
    return 0;
  }
  Mix_Volume(channel, MixVolume(volume));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return 0;
  const VoiceId id = next_++;
  if (VoiceId previous = channelVoice_[static_cast<size_t>(channel)]) voiceChannel_.erase(previous);
  channelVoice_[static_cast<size_t>(channel)] = id;
  voiceChannel_[id] = channel;
  return id;
}

void SdlMixerBackend::Stop(VoiceId voice) {
  if (int channel = ChannelOf(voice); channel >= 0) {
    Mix_HaltChannel(channel);
    channelVoice_[static_cast<size_t>(channel)] = 0;
  }
  voiceChannel_.erase(voice);
}

void SdlMixerBackend::SetVolume(VoiceId voice, float volume) {
  if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

void SdlMixerBackend::SetPaused(VoiceId voice, bool paused) {
  if (int channel = ChannelOf(voice); channel >= 0) {
    if (paused)
      Mix_Pause(channel);
    else
      Mix_Resume(channel);
  }
}

void SdlMixerBackend::SetAllPaused(bool paused) {
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace engine
