// MainMenuController: menu buttons, mute icon, the hidden gem counter and the debug controls.
// Relies on GameManager (best score, bank, hidden counter, debugStart), StageManager
// (ringDebug), UISound and the setting "development".
#include "ui/MainMenuController.h"

#include "engine/content/Fields.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Localization.h"
#include "game/GameManager.h"
#include "game/StageManager.h"
#include "rules/SavedKeys.h"
#include "ui/PreviewCarousel.h"
#include "ui/ShowRoomUI.h"
#include "ui/UISound.h"

namespace aerolune {

// Connects the main menu's buttons to actions and passes its debug controls on to the game. Awake
// hooks up the language and showroom buttons itself, while the handlers for the screen, settings,
// customize and leaderboards buttons are handed in through the setters. The two debug commands
// arrive as text through the messages bound here, are parsed, and then go to ToggleRings and
// ChangeStartTime. The score, mute state, ring flag and language live in other objects, so the
// menu reads them when needed and skips a widget or manager that is absent.
void MainMenuController::Describe(engine::Fields<MainMenuController>& f) {
  f.ref("screenButton", &MainMenuController::screenButton)
      .ref("settingsButton", &MainMenuController::settingsButton)
      .ref("customizeButton", &MainMenuController::customizeButton)
      .ref("leaderboards", &MainMenuController::leaderboards)
      .ref("highscore", &MainMenuController::highscore)
      .ref("muteImage", &MainMenuController::muteImage)
      .asset("sound", &MainMenuController::sound)
      .asset("muted", &MainMenuController::muted)
      .ref("ringB", &MainMenuController::ringB)
      .ref("noRingB", &MainMenuController::noRingB)
      .ref("debugPanel", &MainMenuController::debugPanel)
      .ref("languageButton", &MainMenuController::languageButton)
      .message("ToggleRings", &MainMenuController::ToggleRingsMessage)
      .message("ChangeStartTime", &MainMenuController::ChangeStartTimeMessage);
}

void MainMenuController::Awake() {
  Add(languageButton, [this] { NextLanguage(); });
  // The setting defaults to false, so the panel stays hidden unless it is switched on.
  if (debugPanel) debugPanel->SetActive(engine::Settings::Instance().GetBool("development", false));
  // The showroom's button sits on the development panel, so only those builds reach it.
  if (engine::Transform* t = transform().Find("Panel/Showroom"))
    if (auto* button = t->gameObject().GetComponent<engine::Button>())
      button->onClick.AddListener([this] {
        SetVisibility(false);
        ShowRoomUI::Open(scene(), [this] {
          // The menu has to be visible again before MainOpened, because the carousel's swing runs
          // only while it sees the main menu shown.
          SetVisibility(true);
          if (PreviewCarousel::instance) PreviewCarousel::instance->MainOpened();
        });
      });
}

void MainMenuController::NextLanguage() {
  auto& texts = engine::Localization::Instance();
  const std::vector<std::string> languages = texts.languages();
  if (languages.empty()) return;
  auto at = std::find(languages.begin(), languages.end(), texts.language());
  // Steps through the list and wraps: with three languages the third leads back to the first. A
  // current language that is not in the list also leads to the first. The end test comes before at
  // + 1, which would be invalid on the end iterator.
  const std::string next =
      at == languages.end() || at + 1 == languages.end() ? languages.front() : *(at + 1);
  // A language that could not be set is not stored, so the saved choice stays the last one that
  // worked.
  if (!texts.SetLanguage(next)) return;
  engine::Preferences::Instance().SetString(saved::kLanguage.name, next);
}

// Adds to the listeners already there, so setting a handler twice makes both run on a tap.
void MainMenuController::Add(engine::Ref<engine::Button>& button, Action call) {
  if (button) button->onClick.AddListener(std::move(call));
}

// Replaces the earlier handlers, unlike the other setters, so this can be called repeatedly and
// only the latest action runs.
void MainMenuController::SetOnLeaderboardClick(Action call) {
  if (!leaderboards) return;
  leaderboards->onClick.RemoveAllListeners();
  leaderboards->onClick.AddListener(std::move(call));
}

void MainMenuController::SetActiveLeaderboards(bool active) {
  if (leaderboards) leaderboards->interactable = active;
}

// Copies the score once; call it again after the score changes.
void MainMenuController::LoadHighscore() {
  if (highscore && GameManager::instance)
    highscore->text = std::to_string(GameManager::instance->highscore);
}

void MainMenuController::ToggleMute() {
  UISound::ToggleMute(!UISound::Muted());
  // Read back after the toggle so that the icon and the click sound follow the state UISound
  // really holds.
  const bool nowMuted = UISound::Muted();
  if (muteImage) muteImage->sprite = nowMuted ? muted : sound;
  if (!nowMuted) UISound::GeneralButton();

  // The hidden grant: six toggles, two customize openings, one more toggle.
  if (GameManager::instance) GameManager::instance->CountMuteToggle();
}

void MainMenuController::ToggleRings(bool ring) {
  if (GameManager::instance && GameManager::instance->stageManager)
    GameManager::instance->stageManager->ringDebug = ring;
  if (ringB) ringB->SetActive(!ringB->activeSelf());
  if (noRingB) noRingB->SetActive(!noRingB->activeSelf());
}

void MainMenuController::ChangeStartTime(float time) {
  // Looked up on first use and kept; while it is not found, each call searches again and the
  // offset is still set.
  if (!startTimeDisplay)
    if (engine::Transform* t = transform().Find("Panel/StartTimeDisplay"))
      startTimeDisplay = t->gameObject().GetComponent<engine::InputField>();
  if (GameManager::instance) GameManager::instance->SetStartTimeOffset(time);
  if (startTimeDisplay) startTimeDisplay->text = fmt::format("{}", time);
}

void MainMenuController::ToggleRingsMessage(const std::string& argument) {
  if (argument == "true" || argument == "false") {
    ToggleRings(argument == "true");
    return;
  }
  // Any text other than "true" or "false" flips the flag, not just an empty one. Without a stage
  // manager the flag counts as off.
  const bool now = GameManager::instance && GameManager::instance->stageManager &&
                   GameManager::instance->stageManager->ringDebug;
  ToggleRings(!now);
}

void MainMenuController::ChangeStartTimeMessage(const std::string& argument) {
  char* end = nullptr;
  // Takes the leading number, so "2.5x" gives 2.5. When nothing can be read, end stays at the
  // start of the text and the offset becomes 0.
  const float minutes = std::strtof(argument.c_str(), &end);
  ChangeStartTime(end == argument.c_str() ? 0.0f : minutes);
}

}  // namespace aerolune
