// A seedable random number generator whose sequence for a seed is the same on every platform.
// Relies on std::mt19937_64 for the raw bits, which the C++ standard pins down exactly.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Every range here is inclusive at both ends, for ints and floats alike: designer data such as
// "2 to 5 obstacles" or "gap 0.3 to 0.6" means both numbers are possible outcomes.
// The standard distributions are deliberately not used: their output differs between standard
// libraries, and a seed must replay the same corridor everywhere.
class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed), seed_(seed) {}

  // The game's random source, one of the engine's documented singletons; the
  // app seeds it from --seed (or the clock) so a run can be replayed.
  static Random& Shared() {
    static Random shared(0);
    return shared;
  }

  // Restarts the sequence as if newly constructed with this seed.
  void Seed(std::uint64_t seed) {
    engine_.seed(seed);
    seed_ = seed;
  }
  // The seed the sequence last started from.
  std::uint64_t seed() const { return seed_; }

  // A seed of its own for stream number `stream` of `seed` (SplitMix64 of the pair): the same
  // pair gives the same seed everywhere, neighbouring streams unrelated ones.
  static std::uint64_t Derive(std::uint64_t seed, std::uint64_t stream) {
    std::uint64_t z = seed + (stream + 1) * 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }

  // 64 raw bits, for callers that derive their own values.
  std::uint64_t Next() { return engine_(); }

  // Uniform integer in [min(a, b), max(a, b)], both ends included and equally likely.
  int Range(int a, int b);
  // Uniform float in [min(a, b), max(a, b)], both ends included; returns a when a == b.
  // Always draws, so changing a range in data does not shift the draws that follow it.
  float Range(float a, float b);
  // Uniform in [0, 1], both ends included.
  float Value();

 private:
  // Uniform in [0, span) without modulo bias; span must be non-zero.
  std::uint64_t Below(std::uint64_t span);

  std::mt19937_64 engine_;
  std::uint64_t seed_;
};

}  // namespace engine
