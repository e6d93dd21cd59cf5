// A small seeded random source, so every rebuild of the sounds is identical.
// Relies on nothing beyond <cstdint>; splitmix64 keeps it platform independent.
#pragma once

#include <cstdint>

namespace aerolune::synth {

class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}

  uint64_t NextBits();
  // Uniform in [0, 1).
  double Unit();
  // Uniform in [-1, 1).
  double Signed() { return Unit() * 2.0 - 1.0; }
  // Uniform in [lo, hi).
  double Range(double lo, double hi) { return lo + (hi - lo) * Unit(); }

 private:
  uint64_t state_;
};

}  // namespace aerolune::synth
