// FPSDisplay: a frame-time readout in the top left corner, as a debugging aid.
// The time is smoothed over frames so the figure can be read while it changes.
// Relies on Time's unscaled frame time, Input's screen size and the engine Overlay.
#pragma once

#include <string>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"

namespace aerolune {

class FPSDisplay : public engine::Behaviour {
 public:
  // The smoothed frame time in seconds; 0 until the first frame.
  float deltaTime = 0.0f;
  // Shows the readout only when the "development" setting is on.
  bool developmentOnly = false;

  // "16.7 ms (60 fps)" for a sixtieth of a second.
  static std::string Text(float deltaTime);

  void Awake() override;
  void Update() override;
  void LateUpdate() override;

  static void Describe(engine::Fields<FPSDisplay>& f);
};

}  // namespace aerolune
