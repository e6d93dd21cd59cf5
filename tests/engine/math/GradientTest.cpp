// Checks gradient blending at, between and outside keys, with alpha keyed separately.
// Relies on GoogleTest and engine/math/Gradient.
#include "engine/math/Gradient.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

// Colour keys leave room at both ends and alpha keys at the top end so clamping shows; alpha
// keys sit at other times than the colour keys so mixing up the two key lists shows.
Gradient Fixture() {
  Gradient gradient;
  gradient.AddColorKey(Color::Blue(), 0.8f);
  gradient.AddColorKey(Color::Red(), 0.2f);
  gradient.AddColorKey(Color(0.0f, 1.0f, 0.0f, 0.25f), 0.5f);  // key alpha is ignored
  gradient.AddAlphaKey(0.1f, 0.9f);
  gradient.AddAlphaKey(1.0f, 0.0f);
  gradient.AddAlphaKey(0.5f, 0.5f);
  return gradient;
}

struct GradientCase {
  float t;
  Color expected;
};

class GradientEvaluate : public ::testing::TestWithParam<GradientCase> {};

TEST_P(GradientEvaluate, BlendsColorAndAlphaSeparately) {
  Color got = Fixture().Evaluate(GetParam().t);
  Color want = GetParam().expected;
  EXPECT_NEAR(got.r, want.r, 1e-6f) << "t = " << GetParam().t;
  EXPECT_NEAR(got.g, want.g, 1e-6f) << "t = " << GetParam().t;
  EXPECT_NEAR(got.b, want.b, 1e-6f) << "t = " << GetParam().t;
  EXPECT_NEAR(got.a, want.a, 1e-6f) << "t = " << GetParam().t;
}

INSTANTIATE_TEST_SUITE_P(
    Gradient, GradientEvaluate,
    ::testing::Values(GradientCase{0.2f, {1.0f, 0.0f, 0.0f, 0.8f}},  // at colour keys
                      GradientCase{0.5f, {0.0f, 1.0f, 0.0f, 0.5f}},
                      GradientCase{0.8f, {0.0f, 0.0f, 1.0f, 0.2f}},
                      GradientCase{0.35f, {0.5f, 0.5f, 0.0f, 0.65f}},  // between
                      GradientCase{0.65f, {0.0f, 0.5f, 0.5f, 0.35f}},
                      GradientCase{0.75f, {0.0f, 1.0f / 6.0f, 5.0f / 6.0f, 0.25f}},
                      GradientCase{0.0f, {1.0f, 0.0f, 0.0f, 1.0f}},  // before the colours
                      GradientCase{0.1f, {1.0f, 0.0f, 0.0f, 0.9f}},
                      GradientCase{0.9f, {0.0f, 0.0f, 1.0f, 0.1f}},   // after the colours
                      GradientCase{0.95f, {0.0f, 0.0f, 1.0f, 0.1f}},  // after the alphas
                      GradientCase{1.0f, {0.0f, 0.0f, 1.0f, 0.1f}},
                      GradientCase{-3.0f, {1.0f, 0.0f, 0.0f, 1.0f}},  // t clamped to 0..1
                      GradientCase{7.0f, {0.0f, 0.0f, 1.0f, 0.1f}}));

TEST(Gradient, MissingKeysDefaultToOpaqueWhite) {
  EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());

  Gradient alphaOnly;
  alphaOnly.AddAlphaKey(0.0f, 0.0f);
  alphaOnly.AddAlphaKey(1.0f, 1.0f);
  EXPECT_EQ(alphaOnly.Evaluate(0.25f), Color(1.0f, 1.0f, 1.0f, 0.25f));

  Gradient colorOnly;
  colorOnly.AddColorKey(Color(0.2f, 0.4f, 0.6f, 0.0f), 0.5f);
  EXPECT_EQ(colorOnly.Evaluate(0.0f), Color(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(colorOnly.Evaluate(1.0f), Color(0.2f, 0.4f, 0.6f, 1.0f));
}

TEST(Gradient, KeyTimesAreClampedAndSorted) {
  Gradient gradient({{Color::Blue(), 1.5f}, {Color::Red(), -0.5f}}, {{0.5f, 2.0f}});
  ASSERT_EQ(gradient.colorKeys().size(), 2u);
  EXPECT_EQ(gradient.colorKeys()[0].time, 0.0f);
  EXPECT_EQ(gradient.colorKeys()[0].color, Color::Red());
  EXPECT_EQ(gradient.colorKeys()[1].time, 1.0f);
  EXPECT_EQ(gradient.alphaKeys()[0].time, 1.0f);
  EXPECT_EQ(gradient.Evaluate(0.5f), Color(0.5f, 0.0f, 0.5f, 0.5f));
}

TEST(Gradient, NanTimeReadsTheStart) {
  EXPECT_EQ(Fixture().Evaluate(std::numeric_limits<float>::quiet_NaN()),
            Color(1.0f, 0.0f, 0.0f, 1.0f));
}

}  // namespace
}  // namespace engine
