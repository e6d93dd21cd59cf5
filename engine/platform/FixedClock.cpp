// A wall clock that reads whatever it is told: for tests and replays.
// Relies on nothing but WallClock.
#include "engine/platform/FixedClock.h"

namespace engine {

FixedClock::FixedClock(TimePoint now, int64_t utcOffsetSeconds) : now_(now) {
  SetUtcOffset(utcOffsetSeconds);
}

int64_t FixedClock::UtcOffsetSeconds(TimePoint at) const {
  return offset_(at);
}

void FixedClock::SetUtcOffset(int64_t seconds) {
  offset_ = [seconds](TimePoint) { return seconds; };
}

void FixedClock::SetUtcOffsetFunction(OffsetFunction offset) {
  if (offset)
    offset_ = std::move(offset);
  else
    SetUtcOffset(0);
}

}  // namespace engine
