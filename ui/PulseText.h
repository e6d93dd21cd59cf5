// PulseText: makes a label's opacity follow a curve forwards, then backwards,
// in turn, for "tap to start" lines. Relies on Text and Curve.
#pragma once

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "engine/ui/Text.h"

namespace aerolune {

class PulseText : public engine::Behaviour {
 public:
  engine::Curve opacityCurve;
  float animationTime = 1.0f;  // seconds

  // The curve position of the current step (what the opacity was taken from).
  float lastPosition() const { return lastPosition_; }

  void Start() override;
  void Update() override;

  static void Describe(engine::Fields<PulseText>& f);

 private:
  float currentTime = 0.0f;
  engine::Ref<engine::Text> text;
  float lastPosition_ = 0.0f;
};

}  // namespace aerolune
