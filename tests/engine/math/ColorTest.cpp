// Checks colour blending and the HSV conversions in both directions.
// Relies on GoogleTest and engine/math/Color.
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Compares Color results one channel at a time within 1e-5, for blends and HSV conversions where
// float rounding is expected. Tests whose values should come out exactly, such as clamped ends and
// the vec4 round trip, use plain equality instead. Each HSV case is run through both conversions,
// so one table covers the two directions.
void ExpectNear(const Color& got, const Color& want) {
  EXPECT_NEAR(got.r, want.r, 1e-5f);
  EXPECT_NEAR(got.g, want.g, 1e-5f);
  EXPECT_NEAR(got.b, want.b, 1e-5f);
  EXPECT_NEAR(got.a, want.a, 1e-5f);
}

TEST(Color, DefaultIsAllZeroAndThreeChannelsAreOpaque) {
  EXPECT_EQ(Color(), Color(0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(Color(), Color::Clear());
  EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
}

TEST(Color, LerpClampsT) {
  Color from(0.0f, 0.2f, 1.0f, 0.0f);
  Color to(1.0f, 0.4f, 0.0f, 1.0f);
  // Green is 0.2 + 0.25 * (0.4 - 0.2) = 0.25, and blue falls from 1 to 0.75. Alpha blends like the
  // other channels.
  ExpectNear(Color::Lerp(from, to, 0.25f), {0.25f, 0.25f, 0.75f, 0.25f});
  EXPECT_EQ(Color::Lerp(from, to, -1.0f), from);
  EXPECT_EQ(Color::Lerp(from, to, 2.0f), to);
}

TEST(Color, MultiplyIsPerChannelAndScalesAlpha) {
  // The factors are powers of two, so the products are exact and need no tolerance.
  EXPECT_EQ(Color(0.5f, 1.0f, 0.25f, 1.0f) * Color(0.5f, 0.5f, 1.0f, 0.5f),
            Color(0.25f, 0.5f, 0.25f, 0.5f));
  EXPECT_EQ(Color(1.0f, 0.5f, 0.25f, 1.0f) * 0.5f, Color(0.5f, 0.25f, 0.125f, 0.5f));
  EXPECT_EQ(0.5f * Color::White(), Color::White() * 0.5f);
}

TEST(Color, Vec4RoundTrip) {
  Color c(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(c.ToVec4(), glm::vec4(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(Color::FromVec4(c.ToVec4()), c);
}

// Hue is a fraction of a full turn, not degrees. As it is also compared on the way back, a case
// must use the value RGBToHSV returns: below 1, and 0 for greys.
struct HsvCase {
  float h, s, v;
  Color rgb;
};

class ColorHsv : public ::testing::TestWithParam<HsvCase> {};

TEST_P(ColorHsv, ConvertsBothWays) {
  const HsvCase& c = GetParam();
  // For hue 5/12, 5/12 * 6 = 2.5 lies halfway through the third sector. With s = 0.5 and v = 1 the
  // lowest channel is 0.5, green is 1 and blue is midway at 0.75.
  ExpectNear(Color::HSVToRGB(c.h, c.s, c.v), c.rgb);
  glm::vec3 hsv = Color::RGBToHSV(c.rgb);
  EXPECT_NEAR(hsv.x, c.h, 1e-5f);
  EXPECT_NEAR(hsv.y, c.s, 1e-5f);
  EXPECT_NEAR(hsv.z, c.v, 1e-5f);
}

// One case per hue sector, plus greys, which have no hue.
INSTANTIATE_TEST_SUITE_P(Color, ColorHsv,
                         ::testing::Values(HsvCase{0.0f, 1.0f, 1.0f, Color::Red()},
                                           HsvCase{1.0f / 12.0f, 1.0f, 1.0f, {1.0f, 0.5f, 0.0f}},
                                           HsvCase{1.0f / 4.0f, 1.0f, 1.0f, {0.5f, 1.0f, 0.0f}},
                                           HsvCase{5.0f / 12.0f, 0.5f, 1.0f, {0.5f, 1.0f, 0.75f}},
                                           HsvCase{7.0f / 12.0f, 1.0f, 0.5f, {0.0f, 0.25f, 0.5f}},
                                           HsvCase{3.0f / 4.0f, 1.0f, 1.0f, {0.5f, 0.0f, 1.0f}},
                                           HsvCase{11.0f / 12.0f, 1.0f, 1.0f, {1.0f, 0.0f, 0.5f}},
                                           HsvCase{0.0f, 0.0f, 0.5f, Color::Gray()},
                                           HsvCase{0.0f, 0.0f, 0.0f, Color::Black()}));

TEST(Color, HueWrapsAndSaturationValueClamp) {
  // 4/3 wraps to 1/3, which is green; -1/3 below wraps up to 2/3, which is blue.
  ExpectNear(Color::HSVToRGB(1.0f + 1.0f / 3.0f, 1.0f, 1.0f), Color::Green());
  ExpectNear(Color::HSVToRGB(-1.0f / 3.0f, 1.0f, 1.0f), Color::Blue());
  // The largest float below 1 sits at the very end of the last sector, where rounding could step
  // past it; the result must still be red.
  ExpectNear(Color::HSVToRGB(std::nextafter(1.0f, 0.0f), 1.0f, 1.0f), Color::Red());
  ExpectNear(Color::HSVToRGB(0.0f, 2.0f, 3.0f), Color::Red());
}

}  // namespace
}  // namespace engine
