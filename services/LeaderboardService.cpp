// The leaderboard service's pages. Relies on LeaderboardService.h.
#include "services/LeaderboardService.h"

#include <utility>

namespace aerolune {

const LeaderboardPage& LeaderboardService::page(LeaderboardPeriod period) const {
  return pages_[static_cast<size_t>(period)];
}

void LeaderboardService::Refresh(LeaderboardPeriod) {}

void LeaderboardService::StorePage(LeaderboardPage page) {
  const LeaderboardPeriod period = page.period;
  pages_[static_cast<size_t>(period)] = std::move(page);
  pageChanged.Emit(period);
}

}  // namespace aerolune
