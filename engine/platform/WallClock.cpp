// The wall clock singleton and the calendar breakdown shared by every clock.
// Relies on gmtime_r for the proleptic Gregorian breakdown of an already offset instant.
#include "engine/platform/WallClock.h"

#include "engine/platform/ServiceSlot.h"

#include <ctime>

#include "engine/platform/SystemClock.h"

namespace engine {

namespace {

ServiceSlot<WallClock>& Slot() {
  static ServiceSlot<WallClock> slot;
  return slot;
}

}  // namespace

LocalDateTime WallClock::LocalTime(TimePoint at) const {
  // Shifting the instant by the offset and breaking it down as UTC gives the local reading
  // without consulting the process time zone, so a FixedClock's offset is honoured too.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(at.time_since_epoch()).count();
  const std::time_t shifted = static_cast<std::time_t>(seconds + UtcOffsetSeconds(at));
  std::tm tm{};
  gmtime_r(&shifted, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

WallClock& WallClock::Instance() {
  return Slot().Get([] { return std::make_unique<SystemClock>(); });
}

void WallClock::SetInstance(std::unique_ptr<WallClock> clock) {
  Slot().Set(std::move(clock));
}

std::unique_ptr<WallClock> WallClock::TakeInstance() {
  std::unique_ptr<WallClock> clock = Slot().Take();
  return clock ? std::move(clock) : std::make_unique<SystemClock>();
}

}  // namespace engine
