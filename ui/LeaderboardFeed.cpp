// The leaderboard screen's feed from the service. Relies on LeaderboardService.
#include "ui/LeaderboardFeed.h"

#include <utility>

#include "services/LeaderboardService.h"

namespace aerolune {

const LeaderboardPage* LeaderboardFeed::Page(LeaderboardPeriod period) const {
  LeaderboardService* service = LeaderboardService::instance.Get();
  return service ? &service->page(period) : nullptr;
}

bool LeaderboardFeed::Offline() const {
  LeaderboardService* service = LeaderboardService::instance.Get();
  return !service || service->state() == LeaderboardService::State::Offline;
}

void LeaderboardFeed::Refresh(LeaderboardPeriod period) {
  if (LeaderboardService* service = LeaderboardService::instance.Get()) service->Refresh(period);
}

engine::ScopedConnection LeaderboardFeed::OnChange(std::function<void(LeaderboardPeriod)> changed) {
  LeaderboardService* service = LeaderboardService::instance.Get();
  if (!service) return {};
  return service->pageChanged.Connect(std::move(changed));
}

}  // namespace aerolune
