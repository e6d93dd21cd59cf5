// An animation curve: keyframes sorted by time, evaluated by cubic Hermite interpolation.
// Relies only on the standard library; the JSON form lives in MathJson.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// Tangents are slopes in value per unit of time. An infinite tangent on either side of an
// interval makes that interval a step: it holds the left key's value until the right key.
struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

class Curve {
 public:
  Curve() = default;
  // Keys may come in any order; keys with equal times keep their given order.
  explicit Curve(std::vector<Keyframe> keys);

  // Straight line from (t0, v0) to (t1, v1), held flat beyond both ends.
  static Curve Linear(float t0, float v0, float t1, float v1);
  static Curve Constant(float value);

  // Inserts keeping time order; a key at an existing time goes after the ones already there,
  // which turns the pair into an instant jump. Returns the new key's index.
  std::size_t AddKey(const Keyframe& key);
  std::size_t AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }

  const std::vector<Keyframe>& keys() const { return keys_; }
  std::size_t Length() const { return keys_.size(); }

  // 0 with no keys; the first/last key's value before/after the keyed range.
  float Evaluate(float t) const;

  friend bool operator==(const Curve&, const Curve&) = default;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace engine
