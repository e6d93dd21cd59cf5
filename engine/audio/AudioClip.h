// AudioClip: a sound at 44100 Hz in 16-bit samples, its length known headless. A
// loaded sound's layout and length come from its file's header; short sounds are
// decoded when their samples are first needed (a run without a sound device never
// needs them), long Ogg Vorbis music stays in its file and is streamed.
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
    return streamed() || pending() ? streamSamples_
                                   : static_cast<int64_t>(data_.size()) / channels_;
  }
  float length() const { return static_cast<float>(samples()) / static_cast<float>(kFrequency); }
  // Empty for a streamed clip: nothing of it is held in memory. A loaded clip decodes
  // here on first use, to exactly samples() frames; a file that fails then is logged
  // with its name and plays as silence.
  const std::vector<int16_t>& data() const;
  // Whether the samples are held in memory: false for a streamed clip, and for a
  // loaded short one while nothing has needed them yet.
  bool decoded() const { return !pending() && !streamed(); }
  bool streamed() const { return !streamFile_.empty(); }
  // The file a streamed clip plays from, and its name for messages.
  const std::string& streamFile() const { return streamFile_; }
  const std::string& fileName() const { return fileName_; }

  // The loader for ".ogg" and ".wav"; throws ContentError for a file it cannot decode.
  static std::shared_ptr<AudioClip> Load(const LoadRequest& request);

 private:
  // Decoded on first use, `samples` frames long: OGG or WAV by `ogg`.
  static std::shared_ptr<AudioClip> Deferred(std::string name, int channels, int64_t samples,
                                             std::string file, std::string fileName, bool ogg);
  bool pending() const { return !decodeFile_.empty(); }
  void Decode() const;

  std::string name_;
  int channels_;
  mutable std::vector<int16_t> data_;
  int64_t streamSamples_ = 0;  // the length of a streamed or not yet decoded clip
  std::string streamFile_;
  std::string fileName_;
  mutable std::string decodeFile_;  // set until a deferred clip is decoded
  bool decodeOgg_ = false;
};

}  // namespace engine
