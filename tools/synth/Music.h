// The background music: renders the score into a stereo loop that joins without a seam.
// Relies on Score, Voices, Reverb and Delay; tails and effects wrap around the loop's end.
#pragma once

#include "tools/synth/Signal.h"

namespace aerolune::synth {

class Music {
 public:
  static Signal Render();
};

}  // namespace aerolune::synth
