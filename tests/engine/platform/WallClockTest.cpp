// Tests for the wall clocks: system offsets per time zone and DST, calendar breakdown, singleton.
// Relies on tzdata in /usr/share/zoneinfo (cases skip when a zone is missing) and FixedClock.
#include "engine/platform/WallClock.h"

#include <gtest/gtest.h>

#include "engine/platform/FixedClock.h"
#include "engine/platform/SystemClock.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace engine {
namespace {

using engine::testing::HasZone;
using engine::testing::ScopedTimeZone;
using std::chrono::seconds;
using TimePoint = WallClock::TimePoint;

TimePoint At(int64_t unixSeconds) {
  return TimePoint(seconds(unixSeconds));
}

TEST(SystemClockTest, OffsetAndLocalTimeFollowTheZoneAndItsDaylightRules) {
  struct Case {
    const char* zone;
    int64_t unixSeconds;
    int64_t offset;
    LocalDateTime local;
  };
  const Case cases[] = {
      {"UTC", 1577836800, 0, {2020, 1, 1, 0, 0, 0}},
      {"America/New_York", 1577836800, -5 * 3600, {2019, 12, 31, 19, 0, 0}},
      {"America/New_York", 1593561600, -4 * 3600, {2020, 6, 30, 20, 0, 0}},
      {"Asia/Tokyo", 1577836800, 9 * 3600, {2020, 1, 1, 9, 0, 0}},
      // Berlin's spring-forward: the last second of CET, then the first of CEST.
      {"Europe/Berlin", 1616893199, 3600, {2021, 3, 28, 1, 59, 59}},
      {"Europe/Berlin", 1616893200, 7200, {2021, 3, 28, 3, 0, 0}},
      {"Asia/Kolkata", 0, 19800, {1970, 1, 1, 5, 30, 0}},
  };
  for (const auto& c : cases)
    if (!HasZone(c.zone)) GTEST_SKIP() << "time zone data for " << c.zone << " is missing";
  SystemClock clock;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.zone << " " << c.unixSeconds);
    ScopedTimeZone tz(c.zone);
    EXPECT_EQ(clock.UtcOffsetSeconds(At(c.unixSeconds)), c.offset);
    EXPECT_EQ(clock.LocalTime(At(c.unixSeconds)), c.local);
  }
}

TEST(FixedClockTest, LocalTimeUsesItsOwnOffsetAndFloorsFractions) {
  FixedClock clock(At(0), -3600);
  EXPECT_EQ(clock.Now(), At(0));
  EXPECT_EQ(clock.LocalTime(At(0)), (LocalDateTime{1969, 12, 31, 23, 0, 0}));
  clock.SetUtcOffset(0);
  // Half a second before the epoch is still the last second of 1969.
  EXPECT_EQ(clock.LocalTime(At(0) - std::chrono::milliseconds(500)),
            (LocalDateTime{1969, 12, 31, 23, 59, 59}));
  EXPECT_EQ(clock.LocalTime(At(951782400)), (LocalDateTime{2000, 2, 29, 0, 0, 0}));

  clock.SetUtcOffsetFunction([](TimePoint t) { return t < At(1000) ? 0 : 3600; });
  EXPECT_EQ(clock.UtcOffsetSeconds(At(999)), 0);
  EXPECT_EQ(clock.UtcOffsetSeconds(At(1000)), 3600);
  clock.Advance(seconds(90));
  EXPECT_EQ(clock.Now(), At(90));
}

TEST(WallClockTest, InstanceDefaultsToTheSystemClockAndCanBeReplaced) {
  WallClock::SetInstance(nullptr);
  const auto before = std::chrono::system_clock::now();
  const auto now = WallClock::Instance().Now();
  EXPECT_LE(before, now);
  EXPECT_LE(now, std::chrono::system_clock::now());

  WallClock::SetInstance(std::make_unique<FixedClock>(At(1234)));
  EXPECT_EQ(WallClock::Instance().Now(), At(1234));
  WallClock::SetInstance(nullptr);
  EXPECT_NE(WallClock::Instance().Now(), At(1234));
}

}  // namespace
}  // namespace engine
