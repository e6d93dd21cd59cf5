// A colour gradient over 0..1 with separate colour and alpha keys, blended linearly.
// Relies on Color; the JSON form lives in MathJson.
#pragma once

#include <vector>

#include "engine/math/Color.h"

namespace engine {

// Only the rgb of the colour is used; it is stored opaque so that equal gradients compare equal.
struct GradientColorKey {
  Color color;
  float time = 0.0f;

  friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;

  friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

class Gradient {
 public:
  Gradient() = default;
  // Keys may come in any order; see AddColorKey/AddAlphaKey for how they are stored.
  Gradient(const std::vector<GradientColorKey>& colorKeys,
           const std::vector<GradientAlphaKey>& alphaKeys);

  // Times are clamped to 0..1 and keys kept sorted; a key at an existing time goes after the
  // ones already there, giving a hard edge.
  void AddColorKey(const Color& color, float time);
  void AddAlphaKey(float alpha, float time);

  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }

  // t is clamped to 0..1. With no colour keys the rgb is white, with no alpha keys alpha is 1.
  Color Evaluate(float t) const;

  friend bool operator==(const Gradient&, const Gradient&) = default;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
