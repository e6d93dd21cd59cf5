// Checks the frame-time figures: intervals between presents, nearest-rank percentiles.
// Relies on GoogleTest and FrameTimes with hand-made time points.
#include <gtest/gtest.h>

#include <vector>

#include "engine/platform/FrameTimes.h"

namespace engine {
namespace {

using std::chrono::microseconds;

// Presents at times that give exactly these intervals, in milliseconds.
FrameTimes WithIntervals(const std::vector<int>& intervalsMs) {
  FrameTimes t;
  FrameTimes::Clock::time_point at{};
  // The first present only opens the first interval, so n intervals take n + 1 presents: {16}
  // presents at 0 and at 16 ms.
  t.Presented(at);
  for (int ms : intervalsMs) {
    at += microseconds(ms * 1000);
    t.Presented(at);
  }
  return t;
}

TEST(FrameTimesTest, NoFiguresBeforeTheSecondPicture) {
  FrameTimes t;
  EXPECT_FALSE(t.figures());
  t.Presented(FrameTimes::Clock::now());
  EXPECT_FALSE(t.figures()) << "one picture is no interval";
}

struct FigureCase {
  const char* name;
  std::vector<int> intervalsMs;
  double median, p95, p99, max;
};

class FrameTimeFigures : public ::testing::TestWithParam<FigureCase> {};

TEST_P(FrameTimeFigures, AreNearestRankPercentiles) {
  const FigureCase& c = GetParam();
  const auto f = WithIntervals(c.intervalsMs).figures();
  ASSERT_TRUE(f);
  // The count is of intervals, not presents: the case with ten values makes eleven presents and
  // expects 10.
  EXPECT_EQ(f->frames, c.intervalsMs.size());
  EXPECT_NEAR(f->medianMs, c.median, 1e-3);
  EXPECT_NEAR(f->p95Ms, c.p95, 1e-3);
  EXPECT_NEAR(f->p99Ms, c.p99, 1e-3);
  EXPECT_NEAR(f->maxMs, c.max, 1e-3);
}

// 1..100 ms in shuffled order: the ranks fall on exact values.
std::vector<int> OneToHundred() {
  std::vector<int> v;
  // 37 and 100 share no factor, so (i * 37) % 100 takes each value from 0 to 99 once; the list
  // starts 1, 38, 75, 12.
  for (int i = 0; i < 100; ++i) v.push_back((i * 37) % 100 + 1);
  return v;
}

// Nearest rank takes the value at position ceil(p * n) of the sorted intervals. With ten of them
// the median is the 5th, 17, while p95 is at ceil(9.5) = 10, the hitch of 250. With a hundred,
// positions 50, 95 and 99 hold those same numbers.
INSTANTIATE_TEST_SUITE_P(FrameTimes, FrameTimeFigures,
                         ::testing::Values(FigureCase{"One", {16}, 16, 16, 16, 16},
                                           FigureCase{"OneHitchAmongSteadyFrames",
                                                      {17, 17, 17, 17, 17, 17, 17, 17, 17, 250},
                                                      17,
                                                      250,
                                                      250,
                                                      250},
                                           FigureCase{"OneToHundred", OneToHundred(), 50, 95, 99,
                                                      100}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
