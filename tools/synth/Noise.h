// Seeded white, pink and brown noise.
// Relies on Random for the raw values and Paul Kellet's filter for the pink slope.
#pragma once

#include <cstdint>

#include "tools/synth/Random.h"

namespace aerolune::synth {

class Noise {
 public:
  enum class Colour { White, Pink, Brown };

  Noise(Colour colour, uint64_t seed) : colour_(colour), random_(seed) {}

  // One sample, roughly within [-1, 1].
  float Next();

 private:
  Colour colour_;
  Random random_;
  double b_[7] = {};
  double brown_ = 0.0;
};

}  // namespace aerolune::synth
