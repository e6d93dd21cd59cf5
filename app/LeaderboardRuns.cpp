// Finished runs to the leaderboard service, and its button on the main menu.
// Relies on GameManager, StageManager, UIManager, ParseHelper, RunDigest, the recorder and gzip.
#include "app/LeaderboardRuns.h"

#include <algorithm>
#include <chrono>

#include "engine/platform/Gzip.h"
#include "engine/platform/Log.h"
#include "engine/platform/WallClock.h"
#include "game/GameManager.h"
#include "game/RunDigest.h"
#include "game/StageManager.h"
#include "services/LeaderboardService.h"
#include "services/ParseHelper.h"
#include "services/ThirdPartyHelper.h"
#include "ui/UIManager.h"

namespace aerolune {

std::optional<std::string> LeaderboardRuns::WhyNotSubmitted(bool replaying, bool autopilot,
                                                            bool development) {
  if (replaying) return "the input is a script (--input), not the player's";
  if (autopilot) return "the autopilot flies (--autopilot)";
  if (development) return "the development aids are on (setting development)";
  return std::nullopt;
}

LeaderboardRuns::LeaderboardRuns(Context context) : context_(std::move(context)) {
  LeaderboardService* service = LeaderboardService::instance.Get();
  if (!service) return;
  // A replay sends nothing at all: what it shows must not depend on a server.
  service->SetRequestsAllowed(!context_.replaying, "the input is a script (--input)");
  std::optional<std::string> why =
      WhyNotSubmitted(context_.replaying, context_.autopilot, context_.development);
  if (!why && !context_.recorder) why = "the run is not recorded";
  service->SetSubmissionsAllowed(!why, why.value_or(""));
  submitting_ = !why;
  notSubmittedWhy_ = why.value_or("");
  if (GameManager* gm = GameManager::instance.Get()) {
    started_ = gm->runStarted.Connect([this] { RunStarted(); });
    over_ = gm->runOver.Connect([this] { overThisFrame_ = true; });
    // A revive continues the run: what was about to be sent is not the run's end.
    revived_ = gm->runRevived.Connect([this] {
      overThisFrame_ = false;
      ended_.reset();
    });
    restarted_ = gm->runRestarted.Connect([this] {
      if (!ended_) return;
      if (LeaderboardService* s = LeaderboardService::instance.Get()) s->SubmitRun(*ended_);
      ended_.reset();
    });
  }
}

void LeaderboardRuns::RunStarted() {
  const GameManager* gm = GameManager::instance.Get();
  const StageManager* stage = gm ? gm->stageManager.Get() : nullptr;
  // The main menu's debug controls change what a run is; such a run never goes on the board.
  debugRun_ = (gm && gm->debugStart != 0.0f) || (stage && stage->ringDebug);
  ended_.reset();
}

void LeaderboardRuns::FrameEnded(int frame) {
  if (!buttonWired_) {
    const GameManager* gm = GameManager::instance.Get();
    UIManager* ui = gm ? engine::RefCast<UIManager>(gm->uiManager).Get() : nullptr;
    if (MainMenuController* menu = ui ? ui->main() : nullptr) {
      menu->SetActiveLeaderboards(true);
      menu->SetOnLeaderboardClick([open = context_.openScreen] {
        if (open) open();
      });
      buttonWired_ = true;
    }
  }
  if (!overThisFrame_) return;
  overThisFrame_ = false;
  // Said once a process: the first run kept back says why.
  if (!submitting_ || debugRun_) {
    if (!toldWhy_)
      engine::Log::Infof(
          "LeaderboardService: runs are not sent: {}",
          submitting_ ? "a run with a debug start (rings off or a start time)" : notSubmittedWhy_);
    toldWhy_ = true;
    return;
  }
  const GameManager* gm = GameManager::instance.Get();
  if (!gm) return;
  // The recording as a replay from an empty data folder needs it: the configuration that
  // applied, which the header written at start could not know yet.
  engine::ScriptHeader header = context_.recorder->header();
  const ThirdPartyHelper* hub = ThirdPartyHelper::instance.Get();
  const bool hasConfig =
      std::any_of(header.settings.begin(), header.settings.end(),
                  [](const auto& s) { return s.value.first == ParseHelper::kRecordedSetting; });
  if (const ParseHelper* parse = hub ? hub->parseHelper() : nullptr;
      parse && !parse->appliedTexts().empty() && !hasConfig)
    header.settings.push_back({{ParseHelper::kRecordedSetting, parse->appliedTexts().front()}, 0});
  UnsentRun run;
  run.score = gm->score;
  run.frames = frame;
  run.seed = gm->runSeed;
  run.version = AEROLUNE_VERSION;
  run.recording =
      engine::Base64(engine::Gzip(context_.recorder->TextEndingAt(header, frame, RunDigest())));
  run.achievedAtMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         engine::WallClock::Instance().Now().time_since_epoch())
                         .count();
  ended_ = std::move(run);
}

void LeaderboardRuns::Quit() {
  if (!ended_) return;
  if (LeaderboardService* s = LeaderboardService::instance.Get()) s->QueueRun(*ended_);
  ended_.reset();
}

}  // namespace aerolune
