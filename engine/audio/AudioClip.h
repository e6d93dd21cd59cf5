// AudioClip: a sound at 44100 Hz in 16-bit samples, its length known headless. Short
// sounds are decoded at load; long Ogg Vorbis music stays in its file and is streamed.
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
  // An OGG longer than this is streamed from its file rather than decoded whole.
  static constexpr float kStreamAboveSeconds = 10.0f;

  // Interleaved samples, `channels` (1 or 2) per sample frame, at kFrequency.
  AudioClip(std::string name, int channels, std::vector<int16_t> data);
  // A clip streamed from `streamFile` (an OGG), `samples` frames long at kFrequency.
  static std::shared_ptr<AudioClip> Streamed(std::string name, int channels, int64_t samples,
                                             std::string streamFile, std::string fileName);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return kFrequency; }
  // Sample frames per channel.
  int64_t samples() const {
    return streamed() ? streamSamples_ : static_cast<int64_t>(data_.size()) / channels_;
  }
  float length() const { return static_cast<float>(samples()) / static_cast<float>(kFrequency); }
  // Empty for a streamed clip: nothing of it is held in memory.
  const std::vector<int16_t>& data() const { return data_; }
  bool streamed() const { return !streamFile_.empty(); }
  // The file a streamed clip plays from, and its name for messages.
  const std::string& streamFile() const { return streamFile_; }
  const std::string& fileName() const { return fileName_; }

  // The loader for ".ogg" and ".wav"; throws ContentError for a file it cannot decode.
  static std::shared_ptr<AudioClip> Load(const LoadRequest& request);

 private:
  std::string name_;
  int channels_;
  std::vector<int16_t> data_;
  int64_t streamSamples_ = 0;
  std::string streamFile_;
  std::string fileName_;
};

}  // namespace engine
