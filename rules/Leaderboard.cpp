// The server's names of the leaderboard periods. Relies on rules/Leaderboard.h only.
#include "rules/Leaderboard.h"

namespace aerolune {

std::string_view LeaderboardPeriodName(LeaderboardPeriod period) {
  switch (period) {
    case LeaderboardPeriod::AllTime:
      return "all";
    case LeaderboardPeriod::Week:
      return "week";
    case LeaderboardPeriod::Day:
      return "day";
  }
  return "all";
}

}  // namespace aerolune
