// An animation curve: keyframes sorted by time, evaluated by cubic Hermite interpolation.
// Relies on <algorithm> for the sorted insert and the interval search.
#include "engine/math/Curve.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace engine {

namespace {

bool EarlierThan(float time, const Keyframe& key) {
  return time < key.time;
}

}  // namespace

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const Keyframe& x, const Keyframe& y) { return x.time < y.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // Coincident times would give an infinite slope, i.e. a step; a flat jump is what a caller
  // asking for a zero-length line means.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float value) {
  return Curve({{0.0f, value, 0.0f, 0.0f}});
}

std::size_t Curve::AddKey(const Keyframe& key) {
  auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time, EarlierThan);
  return static_cast<std::size_t>(std::distance(keys_.begin(), keys_.insert(at, key)));
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  // The negated test also sends a NaN time to the first key rather than past the end.
  if (!(t > keys_.front().time)) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;

  // First key strictly after t; the one before it is at or before t, so dt > 0.
  auto right = std::upper_bound(keys_.begin(), keys_.end(), t, EarlierThan);
  const Keyframe& k0 = *std::prev(right);
  const Keyframe& k1 = *right;
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

  float dt = k1.time - k0.time;
  float s = (t - k0.time) / dt;
  float s2 = s * s;
  float s3 = s2 * s;
  float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  float h10 = s3 - 2.0f * s2 + s;
  float h01 = -2.0f * s3 + 3.0f * s2;
  float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace engine
