// Fills a mono buffer by calling a per-sample function of time.
// Relies on Constants for the rate; header-only because it is a template.
#pragma once

#include <vector>

#include "tools/synth/Constants.h"

namespace aerolune::synth {

template <class PerSample>
std::vector<float> Generate(double seconds, PerSample&& perSample) {
  std::vector<float> out(Frames(seconds));
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<float>(perSample(static_cast<double>(i) / kSampleRate));
  return out;
}

// Adds a reverb tail: `wet` of the room's output on top of the dry sound, `tail` seconds longer.
std::vector<float> WithRoom(std::vector<float> dry, double size, double damping, double wet,
                            double tail);

}  // namespace aerolune::synth
