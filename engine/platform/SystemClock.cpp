// The real wall clock: system_clock for now, the process time zone (TZ) for offsets.
// Relies on localtime_r and tm_gmtoff (glibc), since libstdc++ 12 has no zone database.
#include "engine/platform/SystemClock.h"

#include <ctime>

namespace engine {

WallClock::TimePoint SystemClock::Now() const {
  return std::chrono::system_clock::now();
}

int64_t SystemClock::UtcOffsetSeconds(TimePoint at) const {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(at.time_since_epoch()).count();
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return 0;
  return tm.tm_gmtoff;
}

}  // namespace engine
