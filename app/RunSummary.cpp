// What the game adds to the executable's JSON summary at exit.
// Relies on the game's shared instances, which may be absent.
#include "app/RunSummary.h"

#include <nlohmann/json.hpp>

#include "audio/AudioManager.h"
#include "engine/ui/Localization.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"
#include "services/LeaderboardService.h"
#include "services/SendMsgAndroidUtil.h"
#include "services/ThirdPartyHelper.h"
#include "ui/UIManager.h"

namespace aerolune {

// Writes into the caller's object. Only helper and language are written unconditionally; the other
// keys are left out when the instance behind them is absent, so a reader has to treat them as
// optional.
void AddRunSummary(nlohmann::json& summary) {
  const GameManager* gm = GameManager::instance.Get();
  summary["helper"] = SendMsgAndroidUtil::sent;
  if (const AudioManager* audio = AudioManager::instance.Get()) summary["muted"] = audio->mute;
  summary["language"] = engine::Localization::Instance().language();
  if (gm) {
    summary["score"] = gm->score;
    summary["highscore"] = gm->highscore;
    summary["gems"] = gm->gems;
    summary["playing"] = gm->playing;
    summary["streak"] = gm->streak;
    // The chosen body and trail by catalog id, as the preferences keep them.
    if (gm->customBody >= 0 && gm->customBody < static_cast<int>(gm->customBodies.size()))
      summary["body"] = gm->customBodies[static_cast<size_t>(gm->customBody)]->ID;
    // An index outside the list leaves the key out: with five trails, 0 to 4 give an id while -1
    // and 5 give none.
    if (gm->customTrail >= 0 && gm->customTrail < static_cast<int>(gm->customTrails.size()))
      summary["trail"] = gm->customTrails[static_cast<size_t>(gm->customTrail)]->ID;
    // Each inner pair starts with a string, so nlohmann::json builds an object here rather than an
    // array of arrays.
    summary["rings"] = {
        {"centre", gm->centrePasses}, {"outer", gm->outerPasses}, {"missed", gm->missedRings}};
    if (const PlayerController* p = gm->playerController.Get()) {
      const glm::vec3 pos = p->transform().position();
      // The state has two outcomes: anything but Playing is reported as Dead.
      summary["player"] = {{"x", pos.x},
                           {"y", pos.y},
                           {"state", p->playerState == PlayerState::Playing ? "Playing" : "Dead"}};
    } else {
      // An explicit null tells a run whose GameManager has no player from one without a
      // GameManager, where the key is missing.
      summary["player"] = nullptr;
    }
  }
  // The remote configuration as applied, under its configuration-text keys, so a run
  // against a server shows what reached the game.
  const ThirdPartyHelper* hub = ThirdPartyHelper::instance.Get();
  // Either link may be missing: without the hub, parseHelper is not called, and without a helper
  // no config key is written.
  if (const ParseHelper* parse = hub ? hub->parseHelper() : nullptr) {
    summary["config"] = {{"interstitial_enabled", parse->interstitialEnabled()},
                         {"interstitial_intitial_delay", parse->interstitialIntitialDelay()},
                         {"interstitial_interval_delay", parse->interstitialIntervalDelay()},
                         {"rate_us_enabled", parse->rateUsEnabled()},
                         {"rate_us_show_limit", parse->rateUsShowLimit()},
                         {"rate_us_session_delay", parse->rateUsSessionDelay()},
                         {"rate_us_initial_delay", parse->rateUsInitialDelay()},
                         {"rate_us_interval_delay", parse->rateUsIntervalDelay()}};
  }
  if (const LeaderboardService* board = LeaderboardService::instance.Get()) {
    // One copy of the counts feeds all three numbers, so they come from the same reading.
    const LeaderboardService::Counts n = board->counts();
    summary["leaderboard"] = {{"state", LeaderboardService::StateName(board->state())},
                              {"submitted", n.submitted},
                              {"queued", n.queued},
                              {"failed", n.failed}};
  }
  // The UI manager is reached through the GameManager, so without one both screen and
  // gemsCollected are left out.
  const UIManager* ui = gm ? engine::RefCast<UIManager>(gm->uiManager).Get() : nullptr;
  if (ui) {
    summary["screen"] = ui->currentScreenName();
    summary["gemsCollected"] = ui->gemsCollected;
  }
}

}  // namespace aerolune
