// MainMenuController: the main menu: the full-screen tap that starts a run,
// the mute, customize and leaderboards buttons, the best score, the hidden gem
// grant and two debug controls (rings off, a later start time).
// Relies on View, the UI widgets, the game and stage managers and UISound.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RichText.h"
#include "rules/HiddenGemCounter.h"
#include "ui/View.h"

namespace aerolune {

class MainMenuController : public View {
 public:
  using Action = std::function<void()>;

  // The hidden grant's size, credited by the ninth step of its sequence.
  static constexpr int kHiddenGrant = HiddenGemCounter::kGrant;

  engine::Ref<engine::Button> screenButton;
  engine::Ref<engine::Button> settingsButton;
  engine::Ref<engine::Button> customizeButton;
  engine::Ref<engine::Button> leaderboards;
  engine::Ref<engine::RichText> highscore;
  engine::Ref<engine::Image> muteImage;
  std::shared_ptr<engine::Texture> sound;
  std::shared_ptr<engine::Texture> muted;
  engine::Ref<engine::GameObject> ringB;
  engine::Ref<engine::GameObject> noRingB;
  // The debug controls' panel, shown only with the setting "development".
  engine::Ref<engine::GameObject> debugPanel;
  // Names the language shown; a tap moves to the next one and keeps it for later runs.
  engine::Ref<engine::Button> languageButton;

  void SetOnScreenClick(Action call) { Add(screenButton, std::move(call)); }
  void SetOnSettingsClick(Action call) { Add(settingsButton, std::move(call)); }
  void SetOnCustomizeClick(Action call) { Add(customizeButton, std::move(call)); }
  void SetOnLeaderboardClick(Action call);
  void SetActiveLeaderboards(bool active);

  void LoadHighscore();
  void ToggleMute();
  void ToggleRings(bool ring);
  // Minutes; the run then starts as if that much had been played.
  void ChangeStartTime(float time);
  // The next language of the string tables: shown at once on every open screen, and stored.
  void NextLanguage();

  void Awake() override;

  static void Describe(engine::Fields<MainMenuController>& f);

 private:
  static void Add(engine::Ref<engine::Button>& button, Action call);
  // Template bindings: "true"/"false", or empty to flip the current state.
  void ToggleRingsMessage(const std::string& argument);
  void ChangeStartTimeMessage(const std::string& argument);

  engine::Ref<engine::InputField> startTimeDisplay;
};

}  // namespace aerolune
