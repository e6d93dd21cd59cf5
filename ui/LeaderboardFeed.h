// Where the leaderboard screen reads its pages and asks for fresh ones: the leaderboard
// service, through a seam a test can replace to see what the screen asks for.
// Relies on LeaderboardService's singleton and its pageChanged signal.
#pragma once

#include <functional>

#include "engine/core/Signal.h"
#include "rules/Leaderboard.h"

namespace aerolune {

class LeaderboardFeed {
 public:
  virtual ~LeaderboardFeed() = default;

  // period's page, or null while there is no service.
  virtual const LeaderboardPage* Page(LeaderboardPeriod period) const;
  // The service could not reach its server with its last request (or there is no service).
  virtual bool Offline() const;
  virtual void Refresh(LeaderboardPeriod period);
  // Calls back on every page change for as long as the connection lives; an empty connection
  // while there is no service.
  virtual engine::ScopedConnection OnChange(std::function<void(LeaderboardPeriod)> changed);
};

}  // namespace aerolune
