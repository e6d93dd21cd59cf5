// Checks curve evaluation against hand-worked Hermite values, clamping and degenerate curves.
// Relies on GoogleTest and engine/math/Curve.
#include "engine/math/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Three keys with every tangent different, so using the wrong side's tangent, forgetting to
// scale by the interval (the first one is 2 long) or to offset by the interval start all show.
Curve ThreeKeys() {
  return Curve({
      {0.0f, 1.0f, 5.0f, 1.0f},
      {2.0f, 4.0f, 3.0f, -2.0f},
      {3.0f, 0.0f, 7.0f, 9.0f},
  });
}

struct CurveCase {
  float t;
  float expected;
};

class CurveEvaluate : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluate, MatchesHandComputedValue) {
  EXPECT_FLOAT_EQ(ThreeKeys().Evaluate(GetParam().t), GetParam().expected)
      << "t = " << GetParam().t;
}

// Between keys: p = h00 v0 + h10 dt m0 + h01 v1 + h11 dt m1, worked by hand, e.g. at t = 0.5
// (s = 0.25): 0.84375*1 + 0.140625*2*1 + 0.15625*4 - 0.046875*2*3 = 1.46875.
INSTANTIATE_TEST_SUITE_P(Curve, CurveEvaluate,
                         ::testing::Values(CurveCase{0.0f, 1.0f},  // at keys
                                           CurveCase{2.0f, 4.0f}, CurveCase{3.0f, 0.0f},
                                           CurveCase{0.5f, 1.46875f},  // first interval
                                           CurveCase{1.0f, 2.0f}, CurveCase{1.5f, 2.78125f},
                                           CurveCase{2.5f, 0.875f},  // second interval
                                           CurveCase{2.25f, 2.765625f},
                                           CurveCase{-1.0f, 1.0f},  // clamped outside
                                           CurveCase{-kInf, 1.0f}, CurveCase{3.5f, 0.0f},
                                           CurveCase{kInf, 0.0f}));

TEST(Curve, DegenerateCurvesAreConstant) {
  EXPECT_EQ(Curve().Evaluate(0.0f), 0.0f);
  EXPECT_EQ(Curve().Evaluate(5.0f), 0.0f);

  Curve single({{2.0f, 7.0f, 4.0f, 4.0f}});
  for (float t : {-10.0f, 2.0f, 2.5f, 100.0f}) EXPECT_EQ(single.Evaluate(t), 7.0f) << t;

  Curve constant = Curve::Constant(3.5f);
  EXPECT_EQ(constant.Length(), 1u);
  EXPECT_EQ(constant.Evaluate(-1.0f), 3.5f);
  EXPECT_EQ(constant.Evaluate(42.0f), 3.5f);
}

TEST(Curve, NanTimeDoesNotReadPastTheKeys) {
  EXPECT_EQ(ThreeKeys().Evaluate(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

TEST(Curve, LinearIsAStraightLineEvenWithReversedEnds) {
  for (Curve line :
       {Curve::Linear(1.0f, 10.0f, 3.0f, 20.0f), Curve::Linear(3.0f, 20.0f, 1.0f, 10.0f)}) {
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 12.5f);
    EXPECT_FLOAT_EQ(line.Evaluate(2.0f), 15.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(2.9f), 19.5f);
    EXPECT_EQ(line.Evaluate(0.0f), 10.0f);
    EXPECT_EQ(line.Evaluate(4.0f), 20.0f);
  }
}

TEST(Curve, InfiniteTangentHoldsTheLeftValue) {
  Curve outStep({{0.0f, 1.0f, 0.0f, kInf}, {1.0f, 5.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 0.0f, 0.0f}});
  EXPECT_EQ(outStep.Evaluate(0.5f), 1.0f);
  EXPECT_EQ(outStep.Evaluate(0.999f), 1.0f);
  EXPECT_EQ(outStep.Evaluate(1.0f), 5.0f);
  // Only the stepped interval holds; the next one still blends.
  EXPECT_FLOAT_EQ(outStep.Evaluate(1.5f), 4.0f);

  Curve inStep({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 5.0f, -kInf, 0.0f}});
  EXPECT_EQ(inStep.Evaluate(0.5f), 1.0f);
}

TEST(Curve, AddKeyKeepsTimeOrder) {
  Curve curve;
  EXPECT_EQ(curve.AddKey(2.0f, 20.0f), 0u);
  EXPECT_EQ(curve.AddKey(0.0f, 0.0f), 0u);
  EXPECT_EQ(curve.AddKey(1.0f, 10.0f), 1u);
  ASSERT_EQ(curve.Length(), 3u);
  EXPECT_EQ(curve.keys()[0].time, 0.0f);
  EXPECT_EQ(curve.keys()[1].time, 1.0f);
  EXPECT_EQ(curve.keys()[2].time, 2.0f);
  // Flat tangents at both ends of an interval give smoothstep: the midpoint is the mean.
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5.0f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 15.0f);
}

TEST(Curve, KeysAtTheSameTimeMakeAJump) {
  Curve curve;
  curve.AddKey(0.0f, 0.0f);
  curve.AddKey(1.0f, 0.0f);
  curve.AddKey(1.0f, 10.0f);
  curve.AddKey(2.0f, 10.0f);
  EXPECT_EQ(curve.keys()[1].value, 0.0f);
  EXPECT_EQ(curve.keys()[2].value, 10.0f);
  EXPECT_EQ(curve.Evaluate(0.99f), 0.0f);
  EXPECT_EQ(curve.Evaluate(1.0f), 10.0f);
  EXPECT_EQ(curve.Evaluate(1.5f), 10.0f);
}

}  // namespace
}  // namespace engine
