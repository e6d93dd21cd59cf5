// The corridor's colour cycle. Relies on Gradient.
#include "rules/ColourCycle.h"

namespace aerolune {

namespace {
engine::Color Divided(const engine::Color& c, float by) {
  return {c.r / by, c.g / by, c.b / by, c.a / by};
}
}  // namespace

StageColours ColourCycle::ColoursAt(const engine::Gradient& colours, float hue) {
  const engine::Color c = colours.Evaluate(hue);
  return {c, Divided(c, 2.0f), Divided(c, 6.0f)};
}

float ColourCycle::NextHue(float hue) {
  if (hue >= 1.0f) hue -= 1.0f;
  return hue + kStep;
}

}  // namespace aerolune
