// AudioClip storage and the loader that picks a decoder by file extension and length.
// Relies on WavDecoder, OggDecoder and VorbisStream's header reading, and the log.
#include "engine/audio/AudioClip.h"

#include <stdexcept>

#include "engine/audio/OggDecoder.h"
#include "engine/audio/VorbisStream.h"
#include "engine/audio/WavDecoder.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"
#include "engine/platform/Log.h"

namespace engine {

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

std::shared_ptr<AudioClip> AudioClip::Load(const LoadRequest& request) {
  const std::string& f = request.file;
  const bool ogg = f.size() >= 4 && f.compare(f.size() - 4, 4, ".ogg") == 0;
  if (ogg) {
    // Only the header is read here; a long clip is never decoded at load, so a run
    // without a sound device never decodes it at all.
    const VorbisStream::Header h = VorbisStream::ReadHeader(request.file, request.fileName);
    // The same rounding as a whole-file decode, so both forms have one length.
    const int64_t frames = (h.frames * kFrequency + h.frequency / 2) / h.frequency;
    if (static_cast<float>(frames) / kFrequency > kStreamAboveSeconds)
      return Streamed(request.path, h.channels >= 2 ? 2 : 1, frames, request.file,
                      request.fileName);
  }
  Pcm pcm =
      ogg ? DecodeOgg(request.file, request.fileName) : DecodeWav(request.file, request.fileName);
  // Loaded once and cached, so this is said once however often the clip plays. An OGG whose
  // audio pages are all damaged ends here too: its header then claims next to no length.
  if (pcm.samples.empty())
    Log::Errorf("{}: no sound decodes from it; it plays as silence", request.fileName);
  return std::make_shared<AudioClip>(request.path, pcm.channels, std::move(pcm.samples));
}

}  // namespace engine
