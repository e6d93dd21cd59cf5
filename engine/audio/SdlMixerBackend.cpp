// Playing voices through SDL_mixer channels, clips handed over as they are where the
// device takes them, else as in-memory WAVs; streamed clips through the music hook.
// Relies on SDL2_mixer (bound by MixerLibrary), which converts WAVs to the format the
// device opened with.
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerLibrary.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Lowest byte first whatever the machine's order: 44100 (0xAC44) in 2 bytes is 0x44, 0xAC.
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
  // The RIFF size leaves out the first 8 bytes of the file, so 36 of the 44 header bytes count:
  // 100 mono frames make 200 data bytes, 236 here and 244 in total.
  PutLe(out, 36 + dataBytes, 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);  // PCM
  PutLe(out, channels, 2);
  PutLe(out, AudioClip::kFrequency, 4);
  // Bytes per second, 176400 for stereo; the next field is bytes per frame, 4 for stereo.
  PutLe(out, AudioClip::kFrequency * channels * 2, 4);
  PutLe(out, channels * 2, 2);
  PutLe(out, 16, 2);
  out.insert(out.end(), {'d', 'a', 't', 'a'});
  PutLe(out, dataBytes, 4);
  const size_t header = out.size();
  out.resize(header + dataBytes);
  if constexpr (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
    std::memcpy(out.data() + header, clip.data().data(), dataBytes);
  } else {
    size_t at = header;
    for (int16_t s : clip.data()) {
      out[at++] = static_cast<uint8_t>(static_cast<uint16_t>(s));
      out[at++] = static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8);
    }
  }
  return out;
}

// Adding 0.5 before the cast rounds to the nearest step: 0.7 of 128 is 89.6 and gives 90, where
// the bare cast would give 89.
int MixVolume(float volume) {
  return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}
}  // namespace

void SdlMixerBackend::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
  std::string error;
  if (const MixerLibrary* mix = MixerLibrary::Get(error)) mix->FreeChunk(chunk);
}

SdlMixerBackend::SdlMixerBackend(const MixerLibrary& mix, int frequency, uint16_t format,
                                 int channels)
    : mix_(&mix), channelVoice_(kChannels, 0) {
  deviceTakesClips_ = frequency == AudioClip::kFrequency && format == AUDIO_S16SYS && channels == 2;
  if (!deviceTakesClips_) {
    toDevice_ = SDL_NewAudioStream(AUDIO_S16SYS, 2, AudioClip::kFrequency, format,
                                   static_cast<Uint8>(channels), frequency);
    if (!toDevice_) Log::Errorf("Audio: streamed clips stay silent: {}", SDL_GetError());
  }
  mixed_.resize(2048);
  // Hooked last: the audio thread may call MixStreams from here on, and that reads
  // deviceTakesClips_, toDevice_ and mixed_.
  mix_->HookMusic(&SdlMixerBackend::MixStreams, this);
}

void SdlMixerBackend::MixStreams(void* self, uint8_t* stream, int bytes) {
  auto& b = *static_cast<SdlMixerBackend*>(self);
  if (b.deviceTakesClips_) {
    // A stereo frame of 16-bit samples is 4 bytes, so a request for 4096 bytes is 1024 frames.
    b.streams_.Mix(reinterpret_cast<int16_t*>(stream), bytes / 4);
    return;
  }
  if (!b.toDevice_) {
    std::memset(stream, 0, static_cast<size_t>(bytes));
    return;
  }
  // Streams are mixed in the clip format, 1024 frames (2048 samples, 4096 bytes) at a time, and
  // converted until the device's request is covered. What is left over stays in toDevice_ for the
  // next call.
  while (SDL_AudioStreamAvailable(b.toDevice_) < bytes) {
    b.streams_.Mix(b.mixed_.data(), static_cast<int>(b.mixed_.size() / 2));
    SDL_AudioStreamPut(b.toDevice_, b.mixed_.data(), static_cast<int>(b.mixed_.size() * 2));
  }
  SDL_AudioStreamGet(b.toDevice_, stream, bytes);
}

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string& error) {
  const MixerLibrary* mix_ = MixerLibrary::Get(error);
  if (!mix_) return nullptr;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  if (mix_->OpenAudio(AudioClip::kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
    error = SDL_GetError();
    // SDL counts subsystem starts, so this undoes just the one above.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  mix_->AllocateChannels(kChannels);
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  // The device may have opened with another rate or channel count than asked for, so the actual
  // format decides how clips are handed over.
  mix_->QuerySpec(&frequency, &format, &channels);
  std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend(*mix_, frequency, format, channels));
  if (channels > 0)
    backend->bytesPerFrame_ = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
  // Set after bytesPerFrame_, which CountMixed divides by on the audio thread.
  mix_->SetPostMix(&SdlMixerBackend::CountMixed, backend.get());
  return backend;
}

// Turns the buffer size into frames: 4096 bytes at 4 bytes per frame add 1024. It runs on the
// audio thread, hence the atomic add.
void SdlMixerBackend::CountMixed(void* self, uint8_t*, int bytes) {
  auto* backend = static_cast<SdlMixerBackend*>(self);
  backend->mixedCount_.fetch_add(bytes / backend->bytesPerFrame_, std::memory_order_relaxed);
}

SdlMixerBackend::~SdlMixerBackend() {
  // The order matters: the hooks carry this object's pointer and come off first, the channels halt
  // before the chunks they play are freed, and the chunks go before the device closes rather than
  // with the members afterwards.
  mix_->SetPostMix(nullptr, nullptr);
  mix_->HookMusic(nullptr, nullptr);
  mix_->HaltChannel(-1);
  streams_.StopAll();
  chunks_.clear();
  if (toDevice_) SDL_FreeAudioStream(toDevice_);
  mix_->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string SdlMixerBackend::name() const {
  const char* driver = SDL_GetCurrentAudioDriver();
  std::string out = std::string("SDL_mixer on ") + (driver ? driver : "an unknown driver");
  // What the device was opened with: what a recording of the output holds.
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (mix_->QuerySpec(&frequency, &format, &channels))
    out += " (" + std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels, " +
           (SDL_AUDIO_ISSIGNED(format) ? "signed " : "unsigned ") +
           std::to_string(SDL_AUDIO_BITSIZE(format)) + "-bit" +
           (SDL_AUDIO_ISFLOAT(format) ? " float" : "") +
           (SDL_AUDIO_BITSIZE(format) > 8
                ? (SDL_AUDIO_ISBIGENDIAN(format) ? " big-endian" : " little-endian")
                : "") +
           ")";
  return out;
}

// Cached by clip address, so a clip is prepared once however many voices play it. Preparing calls
// data(), which is where a deferred clip gets decoded if nothing needed it before.
Mix_Chunk* SdlMixerBackend::ChunkFor(const std::shared_ptr<AudioClip>& clip) {
  if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second.chunk.get();
  Mix_Chunk* chunk = nullptr;
  if (deviceTakesClips_ && clip->channels() == 2) {
    // The mixer plays the clip's own samples; the cache holds the clip while they are used.
    auto* bytes = reinterpret_cast<Uint8*>(const_cast<int16_t*>(clip->data().data()));
    chunk = mix_->QuickLoad_RAW(bytes, static_cast<Uint32>(clip->data().size() * sizeof(int16_t)));
  } else {
    const std::vector<uint8_t> wav = WavImage(*clip);
    // The mixer converts into a buffer of its own, so wav may go when this block ends; the 1 has
    // the mixer free the SDL_RWops.
    chunk = mix_->LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  }
  if (!chunk) {
    Log::Errorf("Audio: cannot prepare '{}': {}", clip->name(), SDL_GetError());
    return nullptr;
  }
  chunks_[clip.get()] = CachedChunk{clip, std::unique_ptr<Mix_Chunk, ChunkDeleter>(chunk)};
  return chunk;
}

// A voice that ran out by itself still maps to its channel until Play gives that channel to
// another. Comparing with channelVoice_ keeps an old id from touching the voice that replaced it.
int SdlMixerBackend::ChannelOf(VoiceId voice) const {
  auto it = voiceChannel_.find(voice);
  if (it == voiceChannel_.end() || channelVoice_[static_cast<size_t>(it->second)] != voice)
    return -1;
  return it->second;
}

VoiceId SdlMixerBackend::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
  if (!clip) return 0;
  if (clip->streamed()) {
    const VoiceId id = next_++;
    // One counter numbers streams and channel voices alike, so an id belongs to one side only and
    // Stop, SetVolume and SetPaused can ask streams_ first. A refused stream still uses up its id.
    return streams_.Play(id, *clip, volume, loop) ? id : 0;
  }
  Mix_Chunk* chunk = ChunkFor(clip);
  if (!chunk) return 0;
  // Pick the channel first so its volume is set before the first sample sounds.
  int channel = -1;
  // SDL_mixer counts a paused channel as playing, so a held voice keeps its channel.
  for (int c = 0; c < kChannels && channel < 0; ++c)
    if (!mix_->Playing(c)) channel = c;
  if (channel < 0) {
    if (!warnedFull_)
      Log::Infof("Audio: all {} channels busy; extra sounds are dropped", kChannels);
    warnedFull_ = true;
    return 0;
  }
  mix_->Volume(channel, MixVolume(volume));
  // A loop count of -1 repeats until halted and 0 plays once; the last -1 sets no time limit.
  if (mix_->PlayChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) return 0;
  const VoiceId id = next_++;
  if (VoiceId previous = channelVoice_[static_cast<size_t>(channel)]) voiceChannel_.erase(previous);
  channelVoice_[static_cast<size_t>(channel)] = id;
  voiceChannel_[id] = channel;
  return id;
}

void SdlMixerBackend::Stop(VoiceId voice) {
  if (streams_.Stop(voice)) return;
  if (int channel = ChannelOf(voice); channel >= 0) {
    mix_->HaltChannel(channel);
    channelVoice_[static_cast<size_t>(channel)] = 0;
  }
  voiceChannel_.erase(voice);
}

void SdlMixerBackend::SetVolume(VoiceId voice, float volume) {
  if (streams_.SetVolume(voice, volume)) return;
  if (int channel = ChannelOf(voice); channel >= 0) mix_->Volume(channel, MixVolume(volume));
}

void SdlMixerBackend::SetPaused(VoiceId voice, bool paused) {
  if (streams_.SetPaused(voice, paused)) return;
  if (int channel = ChannelOf(voice); channel >= 0) {
    if (paused)
      mix_->Pause(channel);
    else
      mix_->Resume(channel);
  }
}

// Channel -1 addresses all channels, so resuming also wakes voices of a source that was paused on
// its own; AudioSource::HoldIfPaused pauses those again.
void SdlMixerBackend::SetAllPaused(bool paused) {
  streams_.SetAllPaused(paused);
  if (paused)
    mix_->Pause(-1);
  else
    mix_->Resume(-1);
}

}  // namespace engine
