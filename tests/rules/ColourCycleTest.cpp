// The corridor's colour cycle on its own: the colours of one step and the
// hue's climb and wrap.
#include <gtest/gtest.h>

#include "rules/ColourCycle.h"

namespace {

using aerolune::ColourCycle;

TEST(ColourCycleTest, DarkPiecesHalveAndTheBackgroundSixthsEveryChannel) {
  const engine::Gradient g({{engine::Color(0.6f, 0.3f, 0.6f), 0.0f}}, {{0.6f, 0.0f}});
  const aerolune::StageColours c = ColourCycle::ColoursAt(g, 0.5f);
  EXPECT_FLOAT_EQ(c.light.r, 0.6f);
  EXPECT_FLOAT_EQ(c.dark.g, 0.15f);
  EXPECT_FLOAT_EQ(c.dark.a, 0.3f);  // alpha divides too
  EXPECT_FLOAT_EQ(c.background.r, 0.1f);
  EXPECT_FLOAT_EQ(c.background.a, 0.1f);
}

TEST(ColourCycleTest, TheHueClimbsToOneAndContinuesFromTheStart) {
  float hue = ColourCycle::kStartHue;
  int steps = 0;
  while (hue < 1.0f) {
    hue = ColourCycle::NextHue(hue);
    ++steps;
  }
  EXPECT_NEAR(steps, 240, 1);  // 0.6 of the gradient in steps of 0.0025
  EXPECT_NEAR(hue, 1.0f, 0.003f);
  hue = ColourCycle::NextHue(hue);  // shown once at the end, then wrapped
  EXPECT_NEAR(hue, ColourCycle::kStep, 0.003f);
  EXPECT_FLOAT_EQ(ColourCycle::kStepSeconds * (1.0f / ColourCycle::kStep), 120.0f);
}

}  // namespace
