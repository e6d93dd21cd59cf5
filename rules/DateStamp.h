// Moments saved in preference strings: the decimal text of a signed 64-bit stamp.
// Relies on engine::WallClock for the local offset and engine::Log for unreadable stamps.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/WallClock.h"

namespace aerolune {

// The text an absent or cleared stamp reads as.
inline constexpr std::string_view kNotSet = "-1";

// A stamp V is an int64 stored as decimal text; -1 means "not set". Bits 0..61 count ticks
// (100 ns) since 0001-01-01 00:00:00 in the proleptic Gregorian calendar; bit 63 marks a local
// time, else bit 62 marks UTC, else the zone is unspecified. A local stamp holds the ticks of the
// UTC instant it stands for, so it reads back as the same instant in any time zone. A UTC
// instant less than a day before tick 0 (a local time near 0001-01-01 east of Greenwich) is kept
// as 2^62 plus its (negative) count and recognised on reading by being within a day of 2^62.
//
// Reading never throws. Text that is not exactly an optional '-' followed by decimal digits that
// fit an int64 (so "", " 5", "+5", "5x", "0x10", "99999999999999999999") reads as not set and
// logs an error quoting the text; leading zeros are accepted. So does a tick count past
// 9999-12-31 23:59:59.9999999, and, in Read only, an instant that system_clock::time_point (ns,
// about 1677-09-21 to 2262-04-11) cannot hold; Decode still reports those ticks.
struct DateStamp {
  using TimePoint = std::chrono::system_clock::time_point;

  enum class Kind { Local, Utc, Unspecified };

  struct Decoded {
    int64_t utcTicks;  // may be down to one day below zero for a wrapped local stamp
    Kind kind;
  };

  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;  // 1970-01-01
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;      // 9999-12-31, last tick
  static constexpr uint64_t kLocalBit = uint64_t{1} << 63;
  static constexpr uint64_t kUtcBit = uint64_t{1} << 62;
  static constexpr uint64_t kTicksMask = kUtcBit - 1;

  // The stamp for the local time at instant t, with the offset the clock reports for t.
  static std::string Write(TimePoint t, const engine::WallClock& clock);
  static std::string Write(TimePoint t) { return Write(t, engine::WallClock::Instance()); }
  // What the game saves: the current local time, or that plus some seconds.
  static std::string Now() { return FromNow(std::chrono::seconds(0)); }
  static std::string FromNow(std::chrono::seconds later);

  // The latest instant a stamp can carry back into the game: TimePoint's own end, in whole ticks.
  static TimePoint Latest();
  // from + seconds, for delays that come from outside (the configuration server): a delay past
  // Latest() stops there instead of wrapping into the past; +inf is such a delay; NaN and
  // negative delays (-inf too) count as 0, so the moment is never earlier than from.
  static TimePoint Later(TimePoint from, double seconds);

  // The local stamp for a UTC tick count in [-kTicksPerDay, kMaxTicks]; kNotSet otherwise.
  static std::string EncodeLocalTicks(int64_t utcTicks);

  static std::optional<Decoded> Decode(std::string_view text);
  static std::optional<TimePoint> Read(std::string_view text);

  static int64_t TicksFromTimePoint(TimePoint t);
  static std::optional<TimePoint> TimePointFromTicks(int64_t ticks);
};

}  // namespace aerolune
