// AudioClip storage and the loader that picks a decoder by file extension.
// Relies on WavDecoder and OggDecoder.
#include "engine/audio/AudioClip.h"

#include <stdexcept>

#include "engine/audio/OggDecoder.h"
#include "engine/audio/WavDecoder.h"
#include "engine/content/ContentError.h"
#include "engine/content/Resources.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, std::vector<int16_t> data)
    : name_(std::move(name)), channels_(channels), data_(std::move(data)) {
  if (channels_ != 1 && channels_ != 2)
    throw std::invalid_argument("AudioClip: channels must be 1 or 2");
  data_.resize(data_.size() - data_.size() % static_cast<size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::Load(const LoadRequest& request) {
  const std::string& f = request.file;
  const bool ogg = f.size() >= 4 && f.compare(f.size() - 4, 4, ".ogg") == 0;
  Pcm pcm =
      ogg ? DecodeOgg(request.file, request.fileName) : DecodeWav(request.file, request.fileName);
  return std::make_shared<AudioClip>(request.path, pcm.channels, std::move(pcm.samples));
}

}  // namespace engine
