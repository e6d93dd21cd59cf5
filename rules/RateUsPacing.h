// RateUsPacing: whether the rate-us prompt may show now, from the remote
// configuration's four pacing values and what the device remembers.
// Relies on the wall clock's time points; pure otherwise, so it is easy to check.
#pragma once

#include <chrono>
#include <optional>

namespace aerolune {

struct RateUsPacing {
  using TimePoint = std::chrono::system_clock::time_point;

  // From the remote configuration.
  int showLimit = 0;
  float sessionDelay = 0.0f;   // seconds of this session before the first ask
  float initialDelay = 0.0f;   // seconds after the first start before the first ask
  float intervalDelay = 0.0f;  // seconds between two asks

  // What the device remembers.
  struct History {
    int timesShown = 0;
    bool accepted = false;
    // The last showing, or the first start while it never showed; empty: unknown.
    std::optional<TimePoint> stamp;
  };

  // A player who accepted is never asked again; otherwise the count, the delay
  // since the stamp and the session's age must all allow it.
  bool MayShow(const History& history, TimePoint now, float sessionAgeSeconds) const;
};

}  // namespace aerolune
