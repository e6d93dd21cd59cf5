// Checks that random ranges are inclusive, order-independent, unbiased and replayable.
// Relies on GoogleTest and engine/math/Random; draws use fixed seeds so nothing here flakes.
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {
namespace {

TEST(Random, IntRangeReachesBothEndsInEitherOrder) {
  for (auto [a, b] : {std::array{-2, 2}, std::array{2, -2}}) {
    Random random(7);
    std::array<int, 5> seen{};
    for (int i = 0; i < 1000; ++i) {
      int x = random.Range(a, b);
      ASSERT_GE(x, -2);
      ASSERT_LE(x, 2);
      ++seen[static_cast<std::size_t>(x + 2)];
    }
    for (int count : seen) EXPECT_GT(count, 0) << "Range(" << a << ", " << b << ")";
  }
}

// An inclusive range done by rounding a float gives the two end values half the weight of the
// others; the counts here would be near 5000 at the ends instead of 10000.
TEST(Random, IntRangeIsEvenAcrossValuesIncludingTheEnds) {
  Random random(12345);
  std::array<int, 6> counts{};
  for (int i = 0; i < 60000; ++i) ++counts[static_cast<std::size_t>(random.Range(1, 6) - 1)];
  for (int count : counts) {
    EXPECT_GT(count, 9500);
    EXPECT_LT(count, 10500);
  }
}

TEST(Random, IntRangeHandlesSingleValueAndTheWholeIntRange) {
  Random random(3);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(INT_MIN, INT_MIN), INT_MIN);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 100; ++i) {
    int x = random.Range(INT_MAX, INT_MIN);
    negative |= x < 0;
    positive |= x > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeStaysInsideTheClosedInterval) {
  struct Case {
    float a, b;
  };
  const float big = std::numeric_limits<float>::max();
  for (Case c : {Case{0.25f, 0.75f}, Case{0.75f, 0.25f}, Case{-10.0f, -9.0f},
                 Case{1.0f, std::nextafter(1.0f, 2.0f)}, Case{-big, big}}) {
    float lo = std::min(c.a, c.b);
    float hi = std::max(c.a, c.b);
    Random random(99);
    float smallest = hi;
    float largest = lo;
    for (int i = 0; i < 2000; ++i) {
      float x = random.Range(c.a, c.b);
      ASSERT_GE(x, lo) << c.a << ".." << c.b;
      ASSERT_LE(x, hi) << c.a << ".." << c.b;
      smallest = std::min(smallest, x);
      largest = std::max(largest, x);
    }
    // Spread over the interval, not stuck at one end; in double because -max..max overflows.
    double width = static_cast<double>(hi) - lo;
    EXPECT_LE(smallest, lo + width * 0.05) << c.a << ".." << c.b;
    EXPECT_GE(largest, hi - width * 0.05) << c.a << ".." << c.b;
  }
}

TEST(Random, FloatRangeOfOneValueReturnsItButStillDraws) {
  Random random(5);
  Random reference(5);
  EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
  reference.Value();
  EXPECT_EQ(random.Value(), reference.Value());
}

TEST(Random, ValueIsInTheUnitIntervalWithMeanNearHalf) {
  Random random(2024);
  double sum = 0.0;
  for (int i = 0; i < 20000; ++i) {
    float x = random.Value();
    ASSERT_GE(x, 0.0f);
    ASSERT_LE(x, 1.0f);
    sum += x;
  }
  EXPECT_NEAR(sum / 20000.0, 0.5, 0.01);
}

TEST(Random, SameSeedGivesSameSequence) {
  Random first(42);
  Random second(42);
  Random other(43);
  bool differs = false;
  std::vector<float> replay;
  for (int i = 0; i < 100; ++i) {
    int x = first.Range(0, 1000);
    ASSERT_EQ(x, second.Range(0, 1000));
    differs |= x != other.Range(0, 1000);
    replay.push_back(first.Range(-1.0f, 1.0f));
    ASSERT_EQ(replay.back(), second.Range(-1.0f, 1.0f));
  }
  EXPECT_TRUE(differs);

  first.Seed(42);
  for (int i = 0; i < 100; ++i) {
    first.Range(0, 1000);
    ASSERT_EQ(first.Range(-1.0f, 1.0f), replay[static_cast<std::size_t>(i)]);
  }
}

// Seeds are stored in replays and designer data, so the sequence for a seed must never change
// between builds or platforms. These values were checked against an independent
// implementation of the 64-bit Mersenne Twister and the same rejection step.
TEST(Random, SequenceForASeedIsPinned) {
  Random ints(20240611);
  std::vector<int> drawn;
  for (int i = 0; i < 8; ++i) drawn.push_back(ints.Range(-3, 6));
  EXPECT_EQ(drawn, (std::vector<int>{2, 3, 0, 6, 3, 2, 1, -1}));

  Random values(20240611);
  const float step = 1.0f / 16777216.0f;
  EXPECT_EQ(values.Value(), 13552017.0f * step);
  EXPECT_EQ(values.Value(), 4610390.0f * step);
  EXPECT_EQ(values.Value(), 1738208.0f * step);
  EXPECT_EQ(values.Value(), 13558826.0f * step);
}

}  // namespace
}  // namespace engine
