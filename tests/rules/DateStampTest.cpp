// Tests for saved date stamps: the bit layout, time-zone independence, DST, bad text.
// Relies on FixedClock and SystemClock under switched TZ, and a log capture for errors.
#include "rules/DateStamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>

#include "engine/platform/FixedClock.h"
#include "engine/platform/SystemClock.h"
#include "tests/engine/platform/PlatformTestSupport.h"

namespace aerolune {
namespace {

using engine::testing::HasZone;
using engine::testing::LogCapture;
using engine::testing::ScopedTimeZone;
using std::chrono::seconds;
using TimePoint = DateStamp::TimePoint;

// A tick is 100 ns, counted from 0001-01-01: 737424 days * 86400 s * 10^7 ticks.
constexpr int64_t k2020Ticks = 637134336000000000;  // 2020-01-01 00:00:00 UTC
// Bit 63 marks a local stamp and the text is the signed value of all 64 bits: -2^63 +
// 637134336000000000 = -8586237700854775808.
constexpr const char* k2020Stamp = "-8586237700854775808";
const TimePoint k2020 = TimePoint(seconds(1577836800));

// The instant a local wall reading names in the current TZ (mktime picks the DST state).
TimePoint FromLocal(int year, int month, int day, int hour, int minute, int second) {
  std::tm tm{};
  // std::tm counts years from 1900 and months from 0, so July 2023 is stored as 123 and 6.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  // Left at 0, this would declare standard time, and a July reading in New York would come out an
  // hour off.
  tm.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

// Stamps are stored as signed decimals, so a pattern with bit 63 set prints as a negative number,
// while one with only bit 62 set stays positive.
std::string StampOf(uint64_t bits) {
  return std::to_string(static_cast<int64_t>(bits));
}

// The stamp is of the Local kind, yet its ticks are UTC, so the clock's offset must leave no trace
// in the text. The offsets cover both extremes, -12 and +14 hours, and a half-hour zone.
TEST(DateStampTest, KnownInstantEncodesTheSameInEveryOffset) {
  ASSERT_EQ(DateStamp::TicksFromTimePoint(k2020), k2020Ticks);
  for (int64_t offset : {0, -5 * 3600, 9 * 3600, 5 * 3600 + 1800, -12 * 3600, 14 * 3600}) {
    engine::FixedClock clock(k2020, offset);
    EXPECT_EQ(DateStamp::Write(k2020, clock), k2020Stamp) << offset;
  }
  EXPECT_EQ(std::string(k2020Stamp).size(), 20u);

  const auto decoded = DateStamp::Decode(k2020Stamp);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->kind, DateStamp::Kind::Local);
  EXPECT_EQ(decoded->utcTicks, k2020Ticks);
  EXPECT_EQ(DateStamp::Read(k2020Stamp), k2020);
}

// Later saturates at Latest() and treats NaN and negative delays as zero. A signed 64-bit
// nanosecond count ends about 9.22e9 s after 1970, which leaves about 7.65e9 s after k2020: 7e9
// still fits, 8e9 is clamped.
TEST(DateStampTest, DelaysFromOutsideNeverWrapTheStampIntoThePast) {
  const TimePoint latest = DateStamp::Latest();
  struct Case {
    double seconds;
    std::optional<double> expectLater;  // seconds after k2020; nullopt: Latest()
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {
      {0, 0},
      {1, 1},
      {7e9, 7e9},
      {8e9, std::nullopt},
      {1e12, std::nullopt},
      {1e20, std::nullopt},
      {3e38, std::nullopt},
      {inf, std::nullopt},
      {std::nan(""), 0},
      {-5, 0},
      {-inf, 0},
  };
  engine::FixedClock clock(k2020);
  for (const Case& c : cases) {
    const TimePoint at = DateStamp::Later(k2020, c.seconds);
    if (c.expectLater)
      EXPECT_EQ(at, k2020 + std::chrono::duration_cast<TimePoint::duration>(
                                std::chrono::duration<double>(*c.expectLater)))
          << c.seconds;
    else
      EXPECT_EQ(at, latest) << c.seconds;
    // What is stored reads back as the same moment, never as "not set" or a past one.
    const auto back = DateStamp::Read(DateStamp::Write(at, clock));
    ASSERT_TRUE(back) << c.seconds;
    EXPECT_EQ(*back, at) << c.seconds;
    EXPECT_GE(*back, k2020) << c.seconds;
  }
  // At the limit a further second changes nothing; an overflowing sum would land far in the past.
  EXPECT_EQ(DateStamp::Later(latest, 1), latest);
}

// "-1" is a quiet way of saying nothing is stored, unlike the malformed texts of the next test,
// which log an error each.
TEST(DateStampTest, NotSetReadsAsNothingWithoutComplaint) {
  LogCapture log;
  EXPECT_EQ(DateStamp::Read(kNotSet), std::nullopt);
  EXPECT_EQ(DateStamp::Decode("-1"), std::nullopt);
  EXPECT_TRUE(log.Errors().empty());
}

// The whole text must be one decimal integer within int64, with an optional minus: spaces, a plus
// sign, exponents and other digit forms all fail.
TEST(DateStampTest, MalformedTextReadsAsNotSetAndIsLogged) {
  const char* cases[] = {
      "",
      " ",
      " -8586237700854775808",
      "-8586237700854775808 ",
      "+637134336000000000",
      "-",
      "--1",
      "12a",
      "abc",
      "0x10",
      "1.5",
      "1e9",
      "9223372036854775808",   // one past int64 max
      "-9223372036854775809",  // one below int64 min
      "99999999999999999999999",
      "\xef\xbc\x91",  // a full-width digit one
  };
  for (const char* text : cases) {
    SCOPED_TRACE(::testing::Message() << "\"" << text << "\"");
    // A new capture for each text, so the single error counted below belongs to this text alone.
    LogCapture log;
    EXPECT_EQ(DateStamp::Read(text), std::nullopt);
    ASSERT_EQ(log.Errors().size(), 1u);
    // The message must quote the text, which keeps an empty or blank one visible in the log.
    EXPECT_NE(log.Errors()[0].find(std::string("\"") + text + "\""), std::string::npos)
        << log.Errors()[0];
  }
  // An embedded NUL is trailing junk too, not the end of the number.
  LogCapture log;
  // The explicit length of 2 keeps the NUL in the view; built from the bare literal, it would end
  // at the NUL and hold a valid "5".
  EXPECT_EQ(DateStamp::Read(std::string_view("5\0", 2)), std::nullopt);
  EXPECT_EQ(log.Errors().size(), 1u);
}

// Bit 63 means Local, bit 62 alone Utc, neither Unspecified. Under each kind the ticks may run
// from 0 to kMaxTicks inclusive, and one more reads as not set. Leading zeros are accepted.
TEST(DateStampTest, KindsAndCalendarLimits) {
  struct Case {
    std::string text;
    std::optional<DateStamp::Kind> kind;  // nullopt: reads as not set, with an error
    int64_t utcTicks;
  };
  const uint64_t utc = DateStamp::kUtcBit;
  const uint64_t local = DateStamp::kLocalBit;
  const int64_t max = DateStamp::kMaxTicks;
  const Case cases[] = {
      {StampOf(utc | k2020Ticks), DateStamp::Kind::Utc, k2020Ticks},
      {std::to_string(k2020Ticks), DateStamp::Kind::Unspecified, k2020Ticks},
      {"00637134336000000000", DateStamp::Kind::Unspecified, k2020Ticks},
      {"0", DateStamp::Kind::Unspecified, 0},
      {StampOf(utc), DateStamp::Kind::Utc, 0},
      {StampOf(local), DateStamp::Kind::Local, 0},
      {StampOf(utc | max), DateStamp::Kind::Utc, max},
      {StampOf(local | max), DateStamp::Kind::Local, max},
      {std::to_string(max + 1), std::nullopt, 0},
      {StampOf(utc | (max + 1)), std::nullopt, 0},
      {StampOf(local | (max + 1)), std::nullopt, 0},
      // Just outside the wrap window: past the calendar, so not set.
      {StampOf(local | (utc - DateStamp::kTicksPerDay)), std::nullopt, 0},
      // Bit 62 set alongside bit 63 still means local; the tick bits are what they are.
      {StampOf(local | utc | k2020Ticks), DateStamp::Kind::Local, k2020Ticks},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    LogCapture log;
    const auto decoded = DateStamp::Decode(c.text);
    ASSERT_EQ(decoded.has_value(), c.kind.has_value());
    EXPECT_EQ(log.Errors().size(), c.kind ? 0u : 1u);
    // The assert above made both optionals agree, so c.kind holds a value whenever decoded does.
    if (!decoded) continue;
    EXPECT_EQ(decoded->kind, *c.kind);
    EXPECT_EQ(decoded->utcTicks, c.utcTicks);
  }
  // UTC and unspecified stamps read as the instant their ticks name.
  EXPECT_EQ(DateStamp::Read(StampOf(utc | k2020Ticks)), k2020);
  EXPECT_EQ(DateStamp::Read(std::to_string(k2020Ticks)), k2020);
}

// Negative local ticks are stored as 2^62 plus the ticks, under the local bit: two hours before
// tick 0 is -72000000000, kept as 2^62 - 72000000000. Decode has to undo this to give the negative
// count back.
TEST(DateStampTest, LocalStampsJustBeforeYearOneWrapAroundTwoToThe62) {
  // 0001-01-01 00:00 local at UTC+2 is two hours before tick 0.
  const int64_t twoHours = 2 * 3600 * DateStamp::kTicksPerSecond;
  const std::string text = DateStamp::EncodeLocalTicks(-twoHours);
  EXPECT_EQ(text, StampOf(DateStamp::kLocalBit | (DateStamp::kUtcBit - twoHours)));

  // The window is just under a day: -kTicksPerDay + 1 survives the round trip, while a full day
  // before tick 0 is refused by Decode in the test above.
  for (int64_t ticks : {-twoHours, -1l, -DateStamp::kTicksPerDay + 1, int64_t{0}, int64_t{1}}) {
    SCOPED_TRACE(ticks);
    const auto decoded = DateStamp::Decode(DateStamp::EncodeLocalTicks(ticks));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->kind, DateStamp::Kind::Local);
    EXPECT_EQ(decoded->utcTicks, ticks);
  }
  // Such instants are decades outside what a nanosecond time_point holds: Read says not set.
  LogCapture log;
  EXPECT_EQ(DateStamp::Read(text), std::nullopt);
  EXPECT_EQ(log.Errors().size(), 1u);
  // Beyond either end, encoding gives kNotSet, not a stamp that would decode to some other moment.
  EXPECT_EQ(DateStamp::EncodeLocalTicks(-DateStamp::kTicksPerDay - 1), kNotSet);
  EXPECT_EQ(DateStamp::EncodeLocalTicks(DateStamp::kMaxTicks + 1), kNotSet);
}

// 250 ns is 2.5 ticks and becomes 2, or 200 ns. Before 1970 the rounding must still go down: -150
// ns is -1.5 ticks and becomes -2. Plain integer division would give -1, a moment later than the
// one written.
TEST(DateStampTest, SubTickPrecisionIsDroppedTowardThePast) {
  const TimePoint t = k2020 + std::chrono::nanoseconds(250);
  EXPECT_EQ(DateStamp::Read(DateStamp::Write(t)), k2020 + std::chrono::nanoseconds(200));
  const TimePoint before = TimePoint(std::chrono::nanoseconds(-150));
  EXPECT_EQ(DateStamp::TicksFromTimePoint(before), DateStamp::kUnixEpochTicks - 2);
  EXPECT_EQ(DateStamp::Read(DateStamp::Write(before)), TimePoint(std::chrono::nanoseconds(-200)));
}

// 21:30:15 on 4 July at UTC-4 is 01:30:15 UTC on the 5th, which Tokyo at UTC+9 shows as 10:30:15.
TEST(DateStampTest, WrittenInNewYorkReadsAsTheSameInstantInTokyo) {
  if (!HasZone("America/New_York") || !HasZone("Asia/Tokyo")) GTEST_SKIP() << "tzdata missing";
  engine::SystemClock clock;
  std::string text;
  TimePoint written;
  {
    // The inner block ends the New York zone before Tokyo's is set. The same clock serves both, so
    // it must follow the zone in force at each call.
    ScopedTimeZone tz("America/New_York");
    written = FromLocal(2023, 7, 4, 21, 30, 15);
    ASSERT_EQ(clock.UtcOffsetSeconds(written), -4 * 3600);
    text = DateStamp::Write(written, clock);
  }
  ScopedTimeZone tz("Asia/Tokyo");
  const auto read = DateStamp::Read(text);
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, written);
  EXPECT_EQ(clock.LocalTime(*read), (engine::LocalDateTime{2023, 7, 5, 10, 30, 15}));
}

// Berlin's clocks jump from 02:00 to 03:00 that night, so 01:59:59 and 03:00:00 are neighbouring
// seconds, with offsets of one and two hours.
TEST(DateStampTest, BerlinSpringForwardRoundTripsOnBothSides) {
  if (!HasZone("Europe/Berlin")) GTEST_SKIP() << "tzdata missing";
  ScopedTimeZone tz("Europe/Berlin");
  engine::SystemClock clock;
  const TimePoint lastWinter = FromLocal(2021, 3, 28, 1, 59, 59);
  const TimePoint firstSummer = FromLocal(2021, 3, 28, 3, 0, 0);
  EXPECT_EQ(firstSummer - lastWinter, seconds(1));
  EXPECT_EQ(clock.UtcOffsetSeconds(lastWinter), 3600);
  EXPECT_EQ(clock.UtcOffsetSeconds(firstSummer), 7200);

  const std::string winterText = DateStamp::Write(lastWinter, clock);
  const std::string summerText = DateStamp::Write(firstSummer, clock);
  // These two are asserts because the lines below dereference what Read returns.
  ASSERT_EQ(DateStamp::Read(winterText), lastWinter);
  ASSERT_EQ(DateStamp::Read(summerText), firstSummer);
  EXPECT_EQ(clock.LocalTime(*DateStamp::Read(winterText)),
            (engine::LocalDateTime{2021, 3, 28, 1, 59, 59}));
  EXPECT_EQ(clock.LocalTime(*DateStamp::Read(summerText)),
            (engine::LocalDateTime{2021, 3, 28, 3, 0, 0}));
  // 00:59:59 and 01:00:00 UTC, one second apart in ticks.
  EXPECT_EQ(DateStamp::Decode(summerText)->utcTicks - DateStamp::Decode(winterText)->utcTicks,
            DateStamp::kTicksPerSecond);
}

// Now and FromNow take no clock argument, so the fixed one has to be installed as the WallClock
// instance first.
TEST(DateStampTest, NowAndFromNowUseTheInstalledClock) {
  engine::WallClock::SetInstance(std::make_unique<engine::FixedClock>(k2020, 3600));
  EXPECT_EQ(DateStamp::Now(), k2020Stamp);
  EXPECT_EQ(DateStamp::Read(DateStamp::FromNow(seconds(90))), k2020 + seconds(90));
  // Still a Local stamp: bit 63 makes the number negative.
  EXPECT_LT(std::stoll(DateStamp::FromNow(seconds(90))), 0);
  // The checks above are EXPECTs, which carry on after a failure, so this line is still reached
  // and the fixed clock does not stay installed for later tests.
  engine::WallClock::SetInstance(nullptr);
}

}  // namespace
}  // namespace aerolune
