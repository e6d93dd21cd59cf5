// The real wall clock: system_clock for now, the process time zone (TZ) for offsets.
// Relies on localtime_r and tm_gmtoff; call tzset() after changing TZ.
#pragma once

#include "engine/platform/WallClock.h"

namespace engine {

class SystemClock : public WallClock {
 public:
  TimePoint Now() const override;
  int64_t UtcOffsetSeconds(TimePoint at) const override;
};

}  // namespace engine
