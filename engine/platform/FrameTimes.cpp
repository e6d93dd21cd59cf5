// Frame-time bookkeeping and its percentiles.
// Relies on the standard library only.
#include "engine/platform/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace engine {

FrameTimes::FrameTimes() {
  // Ten minutes at 60 pictures a second before the list ever grows.
  intervalsMs_.reserve(36000);
}

void FrameTimes::Presented(Clock::time_point at) {
  if (last_) intervalsMs_.push_back(std::chrono::duration<float, std::milli>(at - *last_).count());
  last_ = at;
}

std::optional<FrameTimes::Figures> FrameTimes::figures() const {
  if (intervalsMs_.empty()) return std::nullopt;
  std::vector<float> sorted = intervalsMs_;
  std::sort(sorted.begin(), sorted.end());
  const auto rank = [&](double p) {
    // Nearest rank: the smallest interval that at least p of all intervals do not exceed.
    const size_t n = sorted.size();
    const auto r = static_cast<size_t>(std::ceil(p * static_cast<double>(n)));
    return static_cast<double>(sorted[std::clamp<size_t>(r, 1, n) - 1]);
  };
  Figures f;
  f.medianMs = rank(0.5);
  f.p95Ms = rank(0.95);
  f.p99Ms = rank(0.99);
  f.maxMs = sorted.back();
  f.frames = sorted.size();
  return f;
}

}  // namespace engine
