// Reads a game sound file into float samples for the clip checks: WAV parsed by hand, OGG
// through libvorbisfile. Relies on nothing from the engine, so it checks the files independently.
#pragma once

#include <string>
#include <vector>

namespace aerolune {

class DecodedClip {
 public:
  // Throws std::runtime_error for a missing, malformed or non-16-bit-PCM file.
  static DecodedClip Load(const std::string& path);

  int channels = 0;
  int rate = 0;
  std::vector<float> samples;  // interleaved, -1..1

  size_t Frames() const { return channels > 0 ? samples.size() / channels : 0; }
  double Seconds() const { return rate > 0 ? static_cast<double>(Frames()) / rate : 0.0; }
  float At(size_t frame, int channel) const { return samples[frame * channels + channel]; }
  // A mono view: channels averaged.
  std::vector<float> Mono() const;
};

}  // namespace aerolune
