// Frame times measured from one presented picture to the next, and the figures a run
// reports about them. Relies on the standard library only.
#pragma once

#include <chrono>
#include <optional>
#include <vector>

namespace engine {

class FrameTimes {
 public:
  using Clock = std::chrono::steady_clock;

  struct Figures {
    double medianMs = 0, p95Ms = 0, p99Ms = 0, maxMs = 0;
    size_t frames = 0;  // intervals measured: one fewer than the pictures presented
  };

  FrameTimes();
  // A picture reached the screen at `at`; the first one only starts the clock.
  void Presented(Clock::time_point at);
  // Nearest-rank percentiles of every interval so far; none before the second picture.
  std::optional<Figures> figures() const;

 private:
  std::vector<float> intervalsMs_;
  std::optional<Clock::time_point> last_;
};

}  // namespace engine
