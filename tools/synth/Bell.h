// A struck bell: additive partials with faster-dying upper partials and a strike transient.
// Relies on Noise and Biquad for the strike; brightness lifts the upper partials.
#pragma once

#include <vector>

namespace aerolune::synth {

class Bell {
 public:
  // `brightness` 0..1; `seconds` of sound before the tail is cut.
  static std::vector<float> Strike(double hz, double brightness, double seconds,
                                   unsigned long long seed);
};

}  // namespace aerolune::synth
