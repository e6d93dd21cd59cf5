// Moments saved in preference strings: encoding and strict parsing of the 64-bit stamp.
// Relies on std::from_chars for parsing and engine::Log to report stamps that cannot be read.
#include "rules/DateStamp.h"

#include <charconv>
#include <limits>

#include "engine/platform/Log.h"

namespace aerolune {

namespace {

constexpr int64_t kNanosecondsPerTick = 100;

std::optional<int64_t> ParseStrict(std::string_view text) {
  // from_chars already refuses '+', whitespace and base prefixes; the checks left are that
  // something was read, that it fit, and that nothing follows it.
  int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

int64_t DateStamp::TicksFromTimePoint(TimePoint t) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch());
  // Floor, not truncate, so instants before 1970 round toward the past like later ones.
  int64_t ticks = ns.count() / kNanosecondsPerTick;
  if (ns.count() % kNanosecondsPerTick < 0) --ticks;
  return ticks + kUnixEpochTicks;
}

std::optional<DateStamp::TimePoint> DateStamp::TimePointFromTicks(int64_t ticks) {
  using Ns = std::chrono::nanoseconds;
  constexpr int64_t kMin = std::numeric_limits<Ns::rep>::min() / kNanosecondsPerTick;
  constexpr int64_t kMax = std::numeric_limits<Ns::rep>::max() / kNanosecondsPerTick;
  const int64_t sinceEpoch = ticks - kUnixEpochTicks;  // |ticks| < 2^62: cannot overflow
  if (sinceEpoch < kMin || sinceEpoch > kMax) return std::nullopt;
  return TimePoint(
      std::chrono::duration_cast<TimePoint::duration>(Ns(sinceEpoch * kNanosecondsPerTick)));
}

std::string DateStamp::EncodeLocalTicks(int64_t utcTicks) {
  if (utcTicks < -kTicksPerDay || utcTicks > kMaxTicks) {
    engine::Log::Errorf("DateStamp: tick count {} is outside the calendar; not saved", utcTicks);
    return std::string(kNotSet);
  }
  // Bit 62 stays clear for a local stamp, so a count just below zero is kept as 2^62 + count.
  const auto ticks =
      static_cast<uint64_t>(utcTicks < 0 ? static_cast<int64_t>(kUtcBit) + utcTicks : utcTicks);
  return std::to_string(static_cast<int64_t>(ticks | kLocalBit));
}

std::string DateStamp::Write(TimePoint t, const engine::WallClock& clock) {
  // The stamp records the local reading converted back to UTC with the offset in force at that
  // moment, which is what makes it read the same after the player changes time zone.
  const int64_t offsetTicks = clock.UtcOffsetSeconds(t) * kTicksPerSecond;
  const int64_t localTicks = TicksFromTimePoint(t) + offsetTicks;
  return EncodeLocalTicks(localTicks - offsetTicks);
}

DateStamp::TimePoint DateStamp::Latest() {
  using Ns = std::chrono::nanoseconds;
  const Ns::rep lastTick = std::numeric_limits<Ns::rep>::max() / kNanosecondsPerTick;
  return TimePoint(
      std::chrono::duration_cast<TimePoint::duration>(Ns(lastTick * kNanosecondsPerTick)));
}

DateStamp::TimePoint DateStamp::Later(TimePoint from, double seconds) {
  if (!(seconds > 0.0)) return from;  // NaN, zero and every negative delay
  const TimePoint latest = Latest();
  if (from >= latest) return latest;
  const double room = std::chrono::duration<double>(latest - from).count();
  // A second short of the end counts as the end: doubles are coarse there, and the cast to
  // nanoseconds must not round past TimePoint's range.
  if (seconds >= room - 1.0) return latest;  // also +inf
  return from +
         std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds));
}

std::string DateStamp::FromNow(std::chrono::seconds later) {
  const auto& clock = engine::WallClock::Instance();
  return Write(clock.Now() + later, clock);
}

std::optional<DateStamp::Decoded> DateStamp::Decode(std::string_view text) {
  const auto parsed = ParseStrict(text);
  if (!parsed) {
    engine::Log::Errorf("DateStamp: \"{}\" is not a stamp; reading it as not set", text);
    return std::nullopt;
  }
  if (*parsed == -1) return std::nullopt;

  const auto bits = static_cast<uint64_t>(*parsed);
  Decoded decoded{static_cast<int64_t>(bits & kTicksMask), Kind::Unspecified};
  if (bits & kLocalBit) {
    decoded.kind = Kind::Local;
    if (decoded.utcTicks > static_cast<int64_t>(kUtcBit) - kTicksPerDay)
      decoded.utcTicks -= static_cast<int64_t>(kUtcBit);
  } else if (bits & kUtcBit) {
    decoded.kind = Kind::Utc;
  }
  if (decoded.utcTicks > kMaxTicks) {
    engine::Log::Errorf("DateStamp: \"{}\" is past 9999-12-31; reading it as not set", text);
    return std::nullopt;
  }
  return decoded;
}

std::optional<DateStamp::TimePoint> DateStamp::Read(std::string_view text) {
  const auto decoded = Decode(text);
  if (!decoded) return std::nullopt;
  auto instant = TimePointFromTicks(decoded->utcTicks);
  if (!instant)
    engine::Log::Errorf("DateStamp: \"{}\" is outside the clock's range; reading it as not set",
                        text);
  return instant;
}

}  // namespace aerolune
