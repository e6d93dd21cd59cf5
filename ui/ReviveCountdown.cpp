// The game-over screen's revive countdown. Relies on the UI toolkit and UISound.
#include "ui/ReviveCountdown.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "ui/UISound.h"

namespace aerolune {

// Takes the revive group through one offer: the ring starts full, drains in small timed steps,
// then the music returns and the group fades out. The screen can go away during a wait, so both
// loops test the reference and screenShown again after it and end the routine early.
engine::Routine ReviveCountdown::Run(engine::Ref<engine::Image> fill, bool offer,
                                     std::function<bool()> screenShown) {
  engine::Transform* parent = fill ? fill->transform().parent() : nullptr;
  if (!parent) co_return;
  engine::Ref<engine::GameObject> group = &parent->gameObject();
  engine::Ref<engine::CanvasGroup> fade = group->GetComponent<engine::CanvasGroup>();
  if (!fade) fade = &group->AddComponent<engine::CanvasGroup>();

  if (!offer) {
    fade->alpha = 0.0f;
    fade->blocksRaycasts = false;
    co_return;
  }
  fade->alpha = 1.0f;
  fade->blocksRaycasts = true;
  fill->fillAmount = 1.0f;
  co_await engine::Wait(0.08f);
  UISound::ReviveEffect();
  while (fill && fill->fillAmount > 0.0f) {
    // From 1.0 the ring needs 302 steps, about 1.2 seconds of requested waiting.
    fill->fillAmount -= 0.003321f;
    co_await engine::Wait(0.004f);
    if (!fill || !screenShown()) co_return;
  }
  // Taps are cut off before the fade, so a vanishing group can't be pressed.
  if (fade) fade->blocksRaycasts = false;
  UISound::StopSoundFX();
  UISound::PlayMusic();
  while (fade && fade->alpha > 0.0f) {
    fade->alpha -= 0.02f;
    co_await engine::Wait(0.0005f);
    if (!fade || !screenShown()) co_return;
  }
}

}  // namespace aerolune
