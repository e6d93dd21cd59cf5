// The wall clock: the current instant, the local UTC offset and the local calendar reading.
// Relies on std::chrono::system_clock for instants; implementations live in SystemClock/FixedClock.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>

namespace engine {

// A broken-down calendar reading; month is 1..12, day 1..31.
struct LocalDateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  virtual ~WallClock() = default;

  virtual TimePoint Now() const = 0;
  // The local offset from UTC in force at `at`, east positive (Berlin in summer: +7200).
  virtual int64_t UtcOffsetSeconds(TimePoint at) const = 0;
  // The local clock reading at `at`, whole seconds (fractions are dropped toward the past).
  LocalDateTime LocalTime(TimePoint at) const;

  // The clock the game reads, a documented singleton. The app leaves the default (the
  // system clock); tests install a FixedClock. Replace it only while nothing else holds
  // the reference, i.e. at start-up or in a test's set-up.
  static WallClock& Instance();
  // nullptr restores the system clock.
  static void SetInstance(std::unique_ptr<WallClock> clock);
  // The clock set, handed over (the system clock when none was set); the default follows.
  static std::unique_ptr<WallClock> TakeInstance();
};

}  // namespace engine
