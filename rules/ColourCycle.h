// The corridor's colour cycle: the colours one step gives the stage pieces,
// the camera background and the fog, and how the hue moves on and wraps.
// Relies on the math module's Color and Gradient.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Gradient.h"

namespace aerolune {

struct StageColours {
  engine::Color light;       // the light pieces: the cycle's colour itself
  engine::Color dark;        // the dark pieces: half of it
  engine::Color background;  // camera background and fog: a sixth of it
};

class ColourCycle {
 public:
  // Where every run begins.
  static constexpr float kStartHue = 0.4f;
  // One step every 0.3 s: 400 steps, 120 s, for the whole gradient.
  static constexpr float kStep = 0.0025f;
  static constexpr float kStepSeconds = 0.3f;

  // The colours at `hue`; every channel is divided, alpha included.
  static StageColours ColoursAt(const engine::Gradient& colours, float hue);
  // The hue after one step. The colour is always taken before the step, so a
  // hue that reached 1 is shown at the gradient's end once before it wraps.
  static float NextHue(float hue);
};

}  // namespace aerolune
