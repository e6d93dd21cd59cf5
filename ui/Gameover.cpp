// Gameover: restart or stay, the double-gems button and the helper's revive.
// Relies on engine::EventSystem::Raycast at the pointer, Input, GameManager,
// UIManager and the Android helper bridge.
#include "ui/Gameover.h"

#include "engine/content/Fields.h"

#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/GameManager.h"
#include "services/SendMsgAndroidUtil.h"
#include "ui/UIManager.h"
#include "ui/UISound.h"

namespace aerolune {

namespace {
UIManager* Screens() {
  return GameManager::instance ? engine::RefCast<UIManager>(GameManager::instance->uiManager).Get()
                               : nullptr;
}
}  // namespace

void Gameover::Awake() {
  if (engine::Transform* t = transform().Find("Revive")) revive = &t->gameObject();
  if (engine::Transform* t = transform().Find("DoubleGems"))
    if (auto* button = t->gameObject().GetComponentInChildren<engine::Button>(true))
      button->onClick.AddListener([] {
        if (UIManager* ui = Screens()) ui->DoublePressed();
      });
}

void Gameover::OnPointerClick() {
  // The tap's own element: the topmost graphic that catches taps where it landed.
  const engine::EventSystem events;
  const engine::Graphic* hit = events.Raycast(scene(), engine::Input::mousePosition());
  const auto* group = revive ? revive->GetComponent<engine::CanvasGroup>() : nullptr;
  const bool onShownRevive =
      hit && revive && &hit->gameObject() == revive.Get() && group && group->alpha == 1.0f;
  if (onShownRevive) return;
  if (GameManager::instance) GameManager::instance->RestartGame();
  UISound::StopSoundFX();
  UISound::PlayMusic();
}

void Gameover::WatchReviveAd() {
  // The helper may answer long after the tap: the answer counts for this offer only.
  const UIManager* asking = Screens();
  const unsigned offer = asking ? asking->reviveOffer() : 0;
  SendMsgAndroidUtil::ClickWatchAdBtn("revive", [offer] {
    UIManager* ui = Screens();
    if (!ui || !ui->ReviveFor(offer)) return;
    UISound::StopSoundFX();
    UISound::PlayMusic();
  });
}

void Gameover::Describe(engine::Fields<Gameover>& f) {
  f.message("WatchReviveAd", &Gameover::WatchReviveAdMessage);
}

}  // namespace aerolune
