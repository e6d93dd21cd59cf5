// RateUs: the prompt's two buttons.
// Relies on the template's first child holding "Buttons/Decline" and "Buttons/Accept",
// on UIManager through the game manager, and on engine::UrlOpener.
#include "ui/RateUs.h"

#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "game/GameManager.h"
#include "ui/StorePage.h"
#include "ui/UIManager.h"
#include "ui/UISound.h"

namespace aerolune {

void RateUs::Awake() {
  engine::Transform* first = transform().childCount() > 0 ? transform().GetChild(0) : nullptr;
  engine::Transform* buttons = first ? first->Find("Buttons") : nullptr;
  auto button = [&](const char* name) -> engine::Button* {
    engine::Transform* t = buttons ? buttons->Find(name) : nullptr;
    return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
  };
  engine::Button* decline = button("Decline");
  engine::Button* accept = button("Accept");
  if (!decline || !accept)
    engine::Log::Error("RateUs needs the buttons Buttons/Decline and Buttons/Accept");
  if (decline) decline->onClick.AddListener([this] { ChoiceMade(false); });
  if (accept) accept->onClick.AddListener([this] { ChoiceMade(true); });
}

void RateUs::ChoiceMade(bool accepted) {
  UISound::ButtonSound();
  // The prompt closes whether or not a store or browser opens.
  if (accepted) engine::UrlOpener::Instance().Open(StorePage::ConfiguredUrl());
  if (GameManager::instance)
    if (UIManager* ui = engine::RefCast<UIManager>(GameManager::instance->uiManager).Get())
      ui->rateDismiss(accepted);
  SetVisibility(false);
}

}  // namespace aerolune
