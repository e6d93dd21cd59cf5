// A seedable random number generator whose sequence for a seed is the same on every platform.
// Relies only on the raw mt19937_64 output; every value is derived from it here.
#include "engine/math/Random.h"

#include <algorithm>

namespace engine {

namespace {

// Value() picks one of 2^24 + 1 evenly spaced points, so 0 and 1 are both reachable and every
// point is exactly representable as a float.
constexpr std::uint64_t kUnitSteps = std::uint64_t{1} << 24;

}  // namespace

std::uint64_t Random::Below(std::uint64_t span) {
  // Draws below 2^64 mod span are rejected, leaving a whole number of copies of [0, span).
  std::uint64_t threshold = (0 - span) % span;
  std::uint64_t x = engine_();
  while (x < threshold) x = engine_();
  return x % span;
}

int Random::Range(int a, int b) {
  auto lo = static_cast<std::int64_t>(std::min(a, b));
  auto hi = static_cast<std::int64_t>(std::max(a, b));
  // At most 2^32 values, so the span fits with room to spare and never wraps to zero.
  auto span = static_cast<std::uint64_t>(hi - lo) + 1;
  return static_cast<int>(lo + static_cast<std::int64_t>(Below(span)));
}

float Random::Value() {
  return static_cast<float>(Below(kUnitSteps + 1)) / static_cast<float>(kUnitSteps);
}

float Random::Range(float a, float b) {
  float u = Value();
  if (a == b) return a;
  float lo = std::min(a, b);
  float hi = std::max(a, b);
  // In double so that hi - lo cannot overflow for extreme ranges, and clamped because the
  // product can still round a hair past the top.
  double x = static_cast<double>(lo) + (static_cast<double>(hi) - lo) * u;
  return static_cast<float>(std::clamp(x, static_cast<double>(lo), static_cast<double>(hi)));
}

}  // namespace engine
