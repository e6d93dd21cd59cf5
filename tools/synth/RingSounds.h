// The ring sounds: a wooden tock for the outer ring and three rising chimes for perfect rings.
// Relies on Bell for the chimes; each chime is higher and brighter than the one before.
#pragma once

#include "tools/synth/Signal.h"

namespace aerolune::synth {

class RingSounds {
 public:
  static Signal Outer();
  // `step` 1..3 along a streak.
  static Signal Inner(int step);
};

}  // namespace aerolune::synth
