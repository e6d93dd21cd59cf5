// PulseText: the pulse steps.
// Relies on Text on the same object.
#include "ui/PulseText.h"

#include "engine/content/Fields.h"

#include <cmath>

namespace aerolune {

void PulseText::Start() {
  if (auto* t = GetComponent<engine::Text>()) text = t;
}

void PulseText::Update() {
  // A fixed step per frame, so the pulse keeps its rhythm whatever the frame rate does.
  currentTime += 0.016f;
  const float a = std::fmod(currentTime, animationTime);
  const auto n = static_cast<long long>(std::floor(currentTime / animationTime));
  lastPosition_ = n % 2 == 0 ? a : 1.0f - a;
  if (text) text->color.a = opacityCurve.Evaluate(lastPosition_);
}

void PulseText::Describe(engine::Fields<PulseText>& f) {
  f.value("opacityCurve", &PulseText::opacityCurve)
      .value("animationTime", &PulseText::animationTime);
}

}  // namespace aerolune
