// A block of float samples, mono or interleaved stereo, at the synthesiser's rate.
// Relies on std::vector; mixing can wrap around the end for seamless loops.
#pragma once

#include <cstddef>
#include <vector>

namespace aerolune::synth {

class Signal {
 public:
  Signal() = default;
  Signal(int channels, size_t frames) : channels_(channels), data_(frames * channels, 0.0f) {}
  static Signal Mono(std::vector<float> samples);

  int Channels() const { return channels_; }
  size_t Frames() const { return channels_ > 0 ? data_.size() / channels_ : 0; }
  float Get(size_t frame, int channel) const { return data_[frame * channels_ + channel]; }
  void Add(size_t frame, int channel, float v) { data_[frame * channels_ + channel] += v; }
  std::vector<float>& Samples() { return data_; }
  const std::vector<float>& Samples() const { return data_; }

  // Adds a mono block at frame `at`, panned (-1 left .. 1 right, equal power) when stereo.
  // With `wrap`, samples past the end continue from the start, as they would in a loop.
  void MixMono(const std::vector<float>& mono, size_t at, float gain, float pan = 0.0f,
               bool wrap = false);

 private:
  int channels_ = 1;
  std::vector<float> data_;
};

}  // namespace aerolune::synth
