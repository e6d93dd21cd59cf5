// A small seeded random source, so every rebuild of the sounds is identical.
// Relies on splitmix64, whose output does not depend on the standard library.
#include "tools/synth/Random.h"

namespace aerolune::synth {

uint64_t Random::NextBits() {
  state_ += 0x9E3779B97F4A7C15ULL;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

double Random::Unit() {
  return static_cast<double>(NextBits() >> 11) * 0x1.0p-53;
}

}  // namespace aerolune::synth
