// A block of float samples, mono or interleaved stereo, at the synthesiser's rate.
// Relies on std::vector; mixing can wrap around the end for seamless loops.
#include "tools/synth/Signal.h"

#include <cmath>

#include "tools/synth/Constants.h"

namespace aerolune::synth {

Signal Signal::Mono(std::vector<float> samples) {
  Signal s;
  s.channels_ = 1;
  s.data_ = std::move(samples);
  return s;
}

void Signal::MixMono(const std::vector<float>& mono, size_t at, float gain, float pan, bool wrap) {
  const size_t frames = Frames();
  if (frames == 0) return;
  const double angle = (static_cast<double>(pan) + 1.0) * kPi / 4.0;
  const float gains[2] = {static_cast<float>(std::cos(angle) * std::sqrt(2.0)) * gain,
                          static_cast<float>(std::sin(angle) * std::sqrt(2.0)) * gain};
  for (size_t i = 0; i < mono.size(); ++i) {
    size_t frame = at + i;
    if (frame >= frames) {
      if (!wrap) break;
      frame %= frames;
    }
    if (channels_ == 1) {
      Add(frame, 0, mono[i] * gain);
    } else {
      Add(frame, 0, mono[i] * gains[0]);
      Add(frame, 1, mono[i] * gains[1]);
    }
  }
}

}  // namespace aerolune::synth
