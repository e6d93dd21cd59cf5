// AudioClip: a sound decoded at load into 16-bit samples at 44100 Hz, its length known headless.
// Relies on the WAV and OGG decoders for loading.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct LoadRequest;

class AudioClip {
 public:
  static constexpr int kFrequency = 44100;

  // Interleaved samples, `channels` (1 or 2) per sample frame, at kFrequency.
  AudioClip(std::string name, int channels, std::vector<int16_t> data);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return kFrequency; }
  // Sample frames per channel.
  int64_t samples() const { return static_cast<int64_t>(data_.size()) / channels_; }
  float length() const { return static_cast<float>(samples()) / static_cast<float>(kFrequency); }
  const std::vector<int16_t>& data() const { return data_; }

  // The loader for ".ogg" and ".wav"; throws ContentError for a file it cannot decode.
  static std::shared_ptr<AudioClip> Load(const LoadRequest& request);

 private:
  std::string name_;
  int channels_;
  std::vector<int16_t> data_;
};

}  // namespace engine
