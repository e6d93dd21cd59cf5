// AudioClip storage, deferred decoding and the loader that picks a decoder by file
// extension and length. Relies on WavDecoder, OggDecoder and VorbisStream's header
// reading, and the log.
#include "engine/audio/AudioClip.h"

#include <exception>
#include <stdexcept>

#include "engine/audio/OggDecoder.h"
#include "engine/audio/VorbisStream.h"
#include "engine/audio/WavDecoder.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {

// Said once per file, as clips are loaded once and cached, however often one plays.
void SaySilent(const std::string& fileName) {
  Log::Errorf("{}: no sound decodes from it; it plays as silence", fileName);
}

// A file's length at the clip rate, rounded as a whole-file decode rounds it.
int64_t ClipFrames(int64_t frames, int frequency) {
  return (frames * AudioClip::kFrequency + frequency / 2) / frequency;
}

}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<int16_t> data)
    : name_(std::move(name)), channels_(channels), data_(std::move(data)) {
  if (channels_ != 1 && channels_ != 2)
    throw std::invalid_argument("AudioClip: channels must be 1 or 2");
  data_.resize(data_.size() - data_.size() % static_cast<size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::Streamed(std::string name, int channels, int64_t samples,
                                               std::string streamFile, std::string fileName) {
  auto clip = std::make_shared<AudioClip>(std::move(name), channels, std::vector<int16_t>{});
  clip->streamSamples_ = samples;
  clip->streamFile_ = std::move(streamFile);
  clip->fileName_ = std::move(fileName);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int channels, int64_t samples,
                                               std::string file, std::string fileName, bool ogg) {
  // A header that claims no length (an OGG whose audio pages are all damaged ends
  // here too) leaves nothing to decode later.
  if (samples <= 0) {
    SaySilent(fileName);
    return std::make_shared<AudioClip>(std::move(name), channels, std::vector<int16_t>{});
  }
  auto clip = std::make_shared<AudioClip>(std::move(name), channels, std::vector<int16_t>{});
  clip->streamSamples_ = samples;
  clip->decodeFile_ = std::move(file);
  clip->fileName_ = std::move(fileName);
  clip->decodeOgg_ = ogg;
  return clip;
}

const std::vector<int16_t>& AudioClip::data() const {
  if (pending()) Decode();
  return data_;
}

void AudioClip::Decode() const {
  const size_t size = static_cast<size_t>(streamSamples_) * static_cast<size_t>(channels_);
  try {
    Pcm pcm = decodeOgg_ ? DecodeOgg(decodeFile_, fileName_) : DecodeWav(decodeFile_, fileName_);
    if (pcm.channels != channels_)
      throw std::runtime_error("its channels changed since its header was read");
    data_ = std::move(pcm.samples);
    if (data_.empty()) SaySilent(fileName_);
  } catch (const std::exception& e) {
    Log::Errorf("Audio: cannot decode '{}': {}", fileName_, e.what());
    data_.clear();
  }
  // The length the header gave is the one the clip has had all along.
  data_.resize(size, 0);
  decodeFile_.clear();
}

std::shared_ptr<AudioClip> AudioClip::Load(const LoadRequest& request) {
  const std::string& f = request.file;
  const bool ogg = f.size() >= 4 && f.compare(f.size() - 4, 4, ".ogg") == 0;
  // Only headers are read here: nothing is decoded before it is played, so a run
  // without a sound device never decodes a sound at all.
  if (ogg) {
    const VorbisStream::Header h = VorbisStream::ReadHeader(request.file, request.fileName);
    const int64_t frames = ClipFrames(h.frames, h.frequency);
    const int channels = h.channels >= 2 ? 2 : 1;
    if (static_cast<float>(frames) / kFrequency > kStreamAboveSeconds)
      return Streamed(request.path, channels, frames, request.file, request.fileName);
    return Deferred(request.path, channels, frames, request.file, request.fileName, true);
  }
  if (const auto h = ReadWavHeader(request.file, request.fileName))
    return Deferred(request.path, h->channels >= 2 ? 2 : 1, ClipFrames(h->frames, h->frequency),
                    request.file, request.fileName, false);
  // A compressed WAV tells its length only by decoding.
  Pcm pcm = DecodeWav(request.file, request.fileName);
  if (pcm.samples.empty()) SaySilent(request.fileName);
  return std::make_shared<AudioClip>(request.path, pcm.channels, std::move(pcm.samples));
}

}  // namespace engine
