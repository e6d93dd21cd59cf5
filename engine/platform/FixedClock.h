// A wall clock that reads whatever it is told: for tests and replays.
// Relies on std::function for an offset that varies with the instant (a simulated DST rule).
#pragma once

#include <functional>

#include "engine/platform/WallClock.h"

namespace engine {

class FixedClock : public WallClock {
 public:
  using OffsetFunction = std::function<int64_t(TimePoint)>;

  explicit FixedClock(TimePoint now = TimePoint{}, int64_t utcOffsetSeconds = 0);

  TimePoint Now() const override { return now_; }
  int64_t UtcOffsetSeconds(TimePoint at) const override;

  void SetNow(TimePoint now) { now_ = now; }
  void Advance(std::chrono::system_clock::duration by) { now_ += by; }
  void SetUtcOffset(int64_t seconds);
  void SetUtcOffsetFunction(OffsetFunction offset);

 private:
  TimePoint now_;
  OffsetFunction offset_;
};

}  // namespace engine
