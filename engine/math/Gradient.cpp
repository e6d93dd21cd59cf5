// A colour gradient over 0..1 with separate colour and alpha keys, blended linearly.
// Relies on <algorithm> for the sorted inserts and the key search.
#include "engine/math/Gradient.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace engine {

namespace {

float ClampTime(float t) {
  return t > 0.0f ? std::min(t, 1.0f) : 0.0f;
}

template <typename Key>
void InsertSorted(std::vector<Key>& keys, const Key& key) {
  auto at = std::upper_bound(keys.begin(), keys.end(), key.time,
                             [](float time, const Key& k) { return time < k.time; });
  keys.insert(at, key);
}

// Where t (already clamped) falls among the keys: the two keys around it and the blend factor
// between them. Outside the keyed range both indices name the nearest end key.
struct Span {
  std::size_t left;
  std::size_t right;
  float f;
};

template <typename Key>
Span Bracket(const std::vector<Key>& keys, float t) {
  std::size_t last = keys.size() - 1;
  if (t <= keys.front().time) return {0, 0, 0.0f};
  if (t >= keys.back().time) return {last, last, 0.0f};
  auto after = std::upper_bound(keys.begin(), keys.end(), t,
                                [](float time, const Key& k) { return time < k.time; });
  auto right = static_cast<std::size_t>(std::distance(keys.begin(), after));
  const Key& l = keys[right - 1];
  const Key& r = keys[right];
  return {right - 1, right, (t - l.time) / (r.time - l.time)};
}

}  // namespace

Gradient::Gradient(const std::vector<GradientColorKey>& colorKeys,
                   const std::vector<GradientAlphaKey>& alphaKeys) {
  for (const auto& key : colorKeys) AddColorKey(key.color, key.time);
  for (const auto& key : alphaKeys) AddAlphaKey(key.alpha, key.time);
}

void Gradient::AddColorKey(const Color& color, float time) {
  InsertSorted(colorKeys_, GradientColorKey{Color(color.r, color.g, color.b), ClampTime(time)});
}

void Gradient::AddAlphaKey(float alpha, float time) {
  InsertSorted(alphaKeys_, GradientAlphaKey{alpha, ClampTime(time)});
}

Color Gradient::Evaluate(float t) const {
  t = ClampTime(t);
  Color result = Color::White();
  if (!colorKeys_.empty()) {
    Span span = Bracket(colorKeys_, t);
    result = Color::Lerp(colorKeys_[span.left].color, colorKeys_[span.right].color, span.f);
  }
  if (!alphaKeys_.empty()) {
    Span span = Bracket(alphaKeys_, t);
    float from = alphaKeys_[span.left].alpha;
    result.a = from + (alphaKeys_[span.right].alpha - from) * span.f;
  }
  return result;
}

}  // namespace engine
