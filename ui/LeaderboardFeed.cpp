// The leaderboard screen's feed from the service. Relies on LeaderboardService.
#include "ui/LeaderboardFeed.h"

#include <string>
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

std::string LeaderboardFeed::PlayerName() const {
  LeaderboardService* service = LeaderboardService::instance.Get();
  return service ? service->playerName() : std::string();
}

void LeaderboardFeed::SetName(std::string name, std::function<void(NameAnswer)> done) {
  LeaderboardService* service = LeaderboardService::instance.Get();
  if (!service || !service->isOn()) {
    done({NameAnswer::Kind::Unreachable, {}});
    return;
  }
  // The service answers with words only: a refusal from a server it could reach, or the
  // reason it could not reach one, which leaves it offline.
  engine::Ref<LeaderboardService> asked = service;
  service->SetName(std::move(name), [asked, done = std::move(done)](std::string refusal) {
    if (refusal.empty()) {
      done({NameAnswer::Kind::Taken, {}});
    } else if (!asked || !asked->isOn() || asked->state() == LeaderboardService::State::Offline) {
      done({NameAnswer::Kind::Unreachable, {}});
    } else {
      done({NameAnswer::Kind::Refused, std::move(refusal)});
    }
  });
}

}  // namespace aerolune
