// What the game adds to the executable's JSON summary at exit.
// Relies on the game's shared instances, which may be absent.
#include "game/RunSummary.h"

#include "game/GameManager.h"
#include "ui/UIManager.h"

namespace aerolune {

void AddRunSummary(nlohmann::json& summary) {
  const GameManager* gm = GameManager::instance;
  const UIManager* ui = gm ? gm->uiManager.Get() : nullptr;
  if (ui) {
    summary["screen"] = ui->currentScreenName();
    summary["gemsCollected"] = ui->gemsCollected;
  }
}

}  // namespace aerolune
