// The helicopter's crash: a low thump, a noise burst and falling debris crackle.
// Relies on seeded noise; the two variants differ in seed, depth and a second boom.
#pragma once

#include "tools/synth/Signal.h"

namespace aerolune::synth {

class Explosion {
 public:
  static Signal First();
  static Signal Second();

 private:
  struct Recipe {
    unsigned long long seed;
    double thumpFrom, thumpTo;  // Hz
    double burstDecay;          // seconds
    double crackleRate;         // impacts per second at the start
    double secondBoomAt;        // seconds, or < 0 for none
  };
  static Signal Render(const Recipe& r);
};

}  // namespace aerolune::synth
