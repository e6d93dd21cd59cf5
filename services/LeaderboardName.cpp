// Renaming the player on the board. Relies on LeaderboardService.h.
#include "services/LeaderboardService.h"

#include <utility>

namespace aerolune {

void LeaderboardService::SetName(std::string, std::function<void(std::string refusal)> done) {
  if (done) done("the leaderboard is not available");
}

}  // namespace aerolune
