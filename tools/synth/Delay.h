// A feedback echo with a darkening filter in the loop.
// Relies on a circular buffer and Biquad; linear, so it can run over a loop twice.
#pragma once

#include <cstddef>
#include <vector>

#include "tools/synth/Biquad.h"

namespace aerolune::synth {

class Delay {
 public:
  Delay(double seconds, double feedback, double damping = 3500.0);

  // Returns only the echoes (no dry signal).
  float Process(float x);

 private:
  std::vector<float> line_;
  size_t at_ = 0;
  double feedback_;
  Biquad tone_;
};

}  // namespace aerolune::synth
