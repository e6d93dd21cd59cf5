// Renaming the player on the board: the server checks the name and the board's rows follow.
// Relies on LeaderboardService's cloud calls and the preferences.
#include <utility>

#include "engine/platform/Preferences.h"
#include "rules/SavedKeys.h"
#include "services/LeaderboardService.h"

namespace aerolune {

void LeaderboardService::SetName(std::string name, std::function<void(std::string refusal)> done) {
  auto answer = [done = std::move(done)](std::string refusal) {
    if (done) done(std::move(refusal));
  };
  if (!isOn() || !requestsAllowed_ || session_.empty()) {
    // No session to rename with: the refusal still comes by the queue, in a later frame.
    pendingRefusals_.push_back([answer] { answer("the leaderboard is not available"); });
    return;
  }
  engine::Ref<LeaderboardService> self(this);
  Call("setName", {{"name", std::move(name)}},
       [self, answer](Outcome outcome, const nlohmann::json& result) {
         LeaderboardService* s = self.Get();
         if (!s) return;
         if (outcome == Outcome::Answered && result.is_object() && result.contains("name") &&
             result["name"].is_string()) {
           s->playerName_ = result["name"].get<std::string>();
           engine::Preferences::Instance().SetString(saved::kLeaderboardName.name, s->playerName_);
           answer("");
           return;
         }
         if (outcome == Outcome::Unreachable) {
           answer("the leaderboard cannot be reached");
           return;
         }
         std::string why = result.is_object() ? result.value("error", std::string()) : "";
         answer(why.empty() ? "the server refused the name" : why);
       });
}

}  // namespace aerolune
