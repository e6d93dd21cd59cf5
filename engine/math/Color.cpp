// A linear RGBA colour with float channels in 0..1, plus blending and HSV conversion.
// Relies on <cmath> for hue wrapping; everything else is plain arithmetic.
#include "engine/math/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color Color::Lerp(const Color& from, const Color& to, float t) {
  // Written so that a NaN t falls to the start colour instead of poisoning every channel.
  t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

Color Color::HSVToRGB(float h, float s, float v) {
  s = std::clamp(s, 0.0f, 1.0f);
  v = std::clamp(v, 0.0f, 1.0f);
  h -= std::floor(h);
  float sector = h * 6.0f;
  int index = static_cast<int>(sector);
  float f = sector - static_cast<float>(index);
  // h just below 1 can round up to exactly 6 sectors; that is red again.
  index %= 6;
  float p = v * (1.0f - s);
  float q = v * (1.0f - s * f);
  float t = v * (1.0f - s * (1.0f - f));
  switch (index) {
    case 0:
      return {v, t, p};
    case 1:
      return {q, v, p};
    case 2:
      return {p, v, t};
    case 3:
      return {p, q, v};
    case 4:
      return {t, p, v};
    default:
      return {v, p, q};
  }
}

glm::vec3 Color::RGBToHSV(const Color& c) {
  float maxChannel = std::max({c.r, c.g, c.b});
  float minChannel = std::min({c.r, c.g, c.b});
  float delta = maxChannel - minChannel;
  float h = 0.0f;
  if (delta > 0.0f) {
    if (maxChannel == c.r) {
      h = (c.g - c.b) / delta;
      if (h < 0.0f) h += 6.0f;
    } else if (maxChannel == c.g) {
      h = (c.b - c.r) / delta + 2.0f;
    } else {
      h = (c.r - c.g) / delta + 4.0f;
    }
    h /= 6.0f;
  }
  float s = maxChannel > 0.0f ? delta / maxChannel : 0.0f;
  return {h, s, maxChannel};
}

}  // namespace engine
