// Where the leaderboard screen reads its pages and the player's name, asks for fresh pages and
// renames the player: the leaderboard service, through a seam a test can replace to see what
// the screen asks for and to answer as a server would.
// Relies on LeaderboardService's singleton and its pageChanged signal.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Signal.h"
#include "rules/Leaderboard.h"

namespace aerolune {

// How a rename went.
struct NameAnswer {
  enum class Kind { Taken, Refused, Unreachable };
  Kind kind = Kind::Taken;
  std::string reason;  // the server's words, for Refused
};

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

  // The name the board shows for the player; "" while there is none yet (or no service).
  virtual std::string PlayerName() const;
  // Asks for the player to be shown as name. done runs once, on the main thread, maybe in a
  // later frame: Taken (PlayerName() is name from then on), Refused with the server's reason,
  // or Unreachable when the request could not be made or answered.
  virtual void SetName(std::string name, std::function<void(NameAnswer)> done);
};

}  // namespace aerolune
