// What the game adds to the executable's JSON summary at exit.
// Relies on the game's shared instances, which may be absent.
#include "game/RunSummary.h"

#include "game/GameManager.h"
#include "game/PlayerController.h"
#include "services/SendMsgAndroidUtil.h"
#include "ui/UIManager.h"

namespace aerolune {

// Copies the final state of the run into the caller's JSON object, reaching the helicopter and the
// screen through the game manager. Without a manager only "helper" is written, so a reader must
// allow for missing keys.
void AddRunSummary(nlohmann::json& summary) {
  const GameManager* gm = GameManager::instance;
  summary["helper"] = SendMsgAndroidUtil::sent;
  if (gm) {
    summary["score"] = gm->score;
    summary["highscore"] = gm->highscore;
    summary["gems"] = gm->gems;
    summary["playing"] = gm->playing;
    summary["streak"] = gm->streak;
    summary["rings"] = {
        {"centre", gm->centrePasses}, {"outer", gm->outerPasses}, {"missed", gm->missedRings}};
    if (const PlayerController* p = gm->playerController.Get()) {
      const glm::vec3 pos = p->transform().position();
      // Whatever state is not Playing reads as "Dead".
      summary["player"] = {{"x", pos.x},
                           {"y", pos.y},
                           {"state", p->playerState == PlayerState::Playing ? "Playing" : "Dead"}};
    } else {
      // An explicit null tells a run without a helicopter from one without a game manager, where
      // the key is absent.
      summary["player"] = nullptr;
    }
  }
  const UIManager* ui = gm ? gm->uiManager.Get() : nullptr;
  if (ui) {
    summary["screen"] = ui->currentScreenName();
    summary["gemsCollected"] = ui->gemsCollected;
  }
}

}  // namespace aerolune
