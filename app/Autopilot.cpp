// The autopilot: screen taps by element path, the hold rule in flight.
// Relies on GameManager, StageManager, PlayerController, UIManager and the local ad network.
#include "app/Autopilot.h"

#include <cmath>
#include <utility>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"
#include "game/StageManager.h"
#include "ui/ScreenTemplates.h"
#include "ui/UIManager.h"

namespace aerolune {

namespace {
// A player glances at a screen before tapping it; long enough for a screen's
// entry to settle, short enough to keep soak runs flying.
constexpr float kScreenPause = 1.0f;
constexpr int kColumnsAhead = 3;
constexpr float kFramesAhead = 8.0f;  // normalised frames ahead at which it judges its height
}  // namespace

bool Autopilot::FlyHolds() const {
  const GameManager& gm = *GameManager::instance;
  const PlayerController* p = gm.playerController.Get();
  const StageManager* sm = gm.stageManager.Get();
  if (!p || !sm || p->playerState != PlayerState::Playing) return false;
  const glm::vec3 pos = p->transform().position();
  const int ahead = static_cast<int>(std::ceil(pos.x)) + kColumnsAhead;
  for (const auto& piece : sm->pieces) {
    if (!piece) continue;
    const glm::vec3 c = piece->transform().position();
    if (static_cast<int>(std::lround(c.x)) == ahead) return pos.y + p->yVel() * kFramesAhead < c.y;
  }
  return false;
}

bool Autopilot::TapFirstOf(engine::Scene& scene, std::initializer_list<std::string> paths) {
  for (const std::string& path : paths) {
    const engine::RectTransform* rt = events_.FindByPath(scene, path);
    if (!rt) continue;
    engine::Input::PressPointer(rt->screenRect().center());
    tapping_ = true;
    return true;
  }
  return false;
}

void Autopilot::Release() {
  if (held_ || tapping_) engine::Input::ReleasePointer();
  held_ = tapping_ = false;
}

void Autopilot::Feed(engine::Scene& scene) {
  const GameManager* gm = GameManager::instance.Get();
  const UIManager* ui = gm ? engine::RefCast<UIManager>(gm->uiManager).Get() : nullptr;
  if (!ui) return;
  const float now = engine::Time::unscaledTime();
  if (tapping_) {
    Release();
    return;
  }

  const engine::LocalAdNetwork* ads = engine::LocalAdNetwork::Current();
  const bool adShowing = ads && ads->showing() != engine::LocalAdNetwork::Showing::Nothing;
  const std::string screen = adShowing ? "Ad Overlay" : ui->currentScreenName();
  if (screen != screen_) {
    screen_ = screen;
    waitUntil_ = now + kScreenPause;
  }

  const PlayerController* p = gm->playerController.Get();
  const bool flying = !adShowing && screen == ScreenName(ScreenTemplate::GameScreen) && p &&
                      p->playerState == PlayerState::Playing && gm->playing;
  if (flying) {
    if (!inRun_) {
      inRun_ = true;
      ++runs_;
    }
    const glm::vec2 middle = engine::Input::screenSize() * 0.5f;
    const bool hold = FlyHolds();
    if (hold && !held_) engine::Input::PressPointer(middle);
    if (!hold && held_) engine::Input::ReleasePointer();
    held_ = hold;
    return;
  }
  if (inRun_ && p && p->playerState == PlayerState::Dead) ++crashes_;
  if (inRun_ && (screen == ScreenName(ScreenTemplate::MainMenu) ||
                 (p && p->playerState == PlayerState::Dead)))
    inRun_ = false;
  Release();
  if (now < waitUntil_) return;

  // Dialogs over a screen first, then the screen's own way on.
  if (adShowing) {
    if (ads->closable()) TapFirstOf(scene, {"Ad Overlay/Close"});
  } else if (!TapFirstOf(scene, {ScreenPath(ScreenTemplate::RateUs, "Dialog/Buttons/Decline"),
                                 ScreenPath(ScreenTemplate::Confirmation, "Panel/Cancel")})) {
    // The way on from each screen.
    const std::pair<ScreenTemplate, const char*> ways[] = {
        {ScreenTemplate::MainMenu, "ScreenButton"},
        {ScreenTemplate::GameOver, "TapHint"},
        {ScreenTemplate::Pause, "Resume"},
        {ScreenTemplate::Continue, "Resume"},
        {ScreenTemplate::Customize, "Exit"}};
    for (const auto& [shown, element] : ways)
      if (screen == ScreenName(shown)) {
        TapFirstOf(scene, {ScreenPath(shown, element)});
        break;
      }
  }
  // A tap that changed nothing is tried again after another look.
  if (tapping_) waitUntil_ = now + kScreenPause;
}

nlohmann::json Autopilot::Summary() const {
  return {{"runs", runs_}, {"crashes", crashes_}};
}

}  // namespace aerolune
