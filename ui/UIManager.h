// UIManager: owns the game's screens. Creates each from its template the first
// time it is needed and keeps it, shows exactly one full screen at a time with
// the gem overlay above and the two dialogs over them, keeps the score and gem
// labels, starts the ring message, the gem pop-up and the revive countdown
// (InGameMessages, ReviveCountdown), and paces the rate-us prompt with its
// RateUsRecord. Relies on the UI widgets, GameManager, the remote
// configuration and the wall clock.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/content/FieldsFwd.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/IUIManager.h"
#include "rules/RateUsPacing.h"
#include "ui/Confirmation.h"
#include "ui/InGameMessages.h"
#include "ui/LeaderboardController.h"
#include "ui/MainMenuController.h"
#include "ui/RateUsRecord.h"
#include "ui/ReviveCountdown.h"
#include "ui/ScreenTemplates.h"
#include "ui/UIType.h"
#include "ui/View.h"

namespace aerolune {

class UIManager : public IUIManager {
 public:
  // Template paths, in the order they are loaded.
  static constexpr const char* kGlobalPath = ScreenTemplatePath(ScreenTemplate::Global);
  static constexpr const char* kMainMenuPath = ScreenTemplatePath(ScreenTemplate::MainMenu);
  static constexpr const char* kGameScreenPath = ScreenTemplatePath(ScreenTemplate::GameScreen);
  static constexpr const char* kGameOverPath = ScreenTemplatePath(ScreenTemplate::GameOver);
  static constexpr const char* kCustomizePath = ScreenTemplatePath(ScreenTemplate::Customize);
  static constexpr const char* kContinuePath = ScreenTemplatePath(ScreenTemplate::Continue);
  static constexpr const char* kPausePath = ScreenTemplatePath(ScreenTemplate::Pause);
  static constexpr const char* kConfirmationPath = ScreenTemplatePath(ScreenTemplate::Confirmation);
  static constexpr const char* kRateUsPath = ScreenTemplatePath(ScreenTemplate::RateUs);
  static constexpr const char* kLeaderboardPath = ScreenTemplatePath(ScreenTemplate::Leaderboard);
  // A resume after longer than this in the background begins a new session.
  static constexpr auto kSessionBreak = std::chrono::minutes(5);
  // Where the gem pop-up starts, from the overlay's top-right anchor: 130 in from the right
  // edge and 230 down (the UI's y grows downwards), so it rises into the gem counter.
  static constexpr float kGemPopupX = -130.0f;
  static constexpr float kGemPopupY = 230.0f;
  // The praise word pops in from this scale and the score label pulses from that one.
  static constexpr float kPraisePopFrom = 0.55f;
  static constexpr float kPraisePopSeconds = 0.22f;
  static constexpr float kPraisePopOvershoot = 1.8f;
  static constexpr float kScorePulseFrom = 1.35f;
  static constexpr float kScorePulseSeconds = 0.25f;
  // A praise that waits for its hoop longer than this shows anyway.
  static constexpr float kRevealLimitSeconds = 0.5f;
  // The crash's flash: its peak opacity, reached at once, and how long it fades.
  static constexpr float kImpactFlashPeak = 0.55f;
  static constexpr float kImpactFlashSeconds = 0.3f;

  engine::Ref<engine::Canvas> canvas;
  UIType currentUI = UIType::MainMenu;
  engine::Ref<View> currentUIView;
  std::shared_ptr<engine::Prefab> globalUI, mainMenuUI, gameScreenUI, gameOverUI, customizeScreenUI,
      continueUI, pauseUI, confirmationUI, rateUsUI, leaderboardUI;
  engine::Ref<engine::RichText> gemTotal;
  engine::Ref<engine::RichText> scoreTotal;
  engine::Ref<engine::CanvasGroup> message;
  engine::Ref<engine::RichText> messageWords;
  engine::Ref<engine::RichText> messageNumbers;
  bool revived = false;
  engine::Ref<engine::GameObject> revive;
  engine::Ref<engine::Image> timer;
  engine::Ref<engine::GameObject> doubleGems;
  engine::Ref<engine::Text> doubleGemsDisplay;
  engine::Ref<engine::GameObject> preview;
  engine::Ref<engine::CanvasGroup> gemAdded;
  int gemsCollected = 0;

  // The screens, empty until first needed.
  MainMenuController* main() const { return main_.Get(); }
  View* gameScreen() const { return gameScreen_.Get(); }
  View* gameover() const { return gameover_.Get(); }
  View* customize() const { return customize_.Get(); }
  View* continueView() const { return continueView_.Get(); }
  View* pause() const { return pause_.Get(); }
  Confirmation* confirmation() const { return confirmation_.Get(); }
  View* rateUs() const { return rateUs_.Get(); }
  LeaderboardController* leaderboard() const { return leaderboard_.Get(); }
  int timesShown() const { return rateRecord_.timesShown(); }
  bool rated() const { return rateRecord_.rated(); }
  engine::RectTransform* gemIcon() const override { return gemIcon_.Get(); }
  bool revivePressed() const { return revivePressed_; }
  bool doublePressed() const { return doublePressed_; }
  // This game-over screen's revive offer has revived once; a later answer to it is not another.
  bool reviveGiven() const { return reviveGiven_; }
  // Each opening of the game-over screen is a new revive offer; a reward names the one it answers.
  unsigned reviveOffer() const { return reviveOffer_; }
  // The template name of the screen shown now ("Main Menu", "Game Screen", ...), or "".
  std::string currentScreenName() const;
  // The session's start on the unscaled clock, for the rate-us session delay.
  float sessionStart() const { return sessionStart_; }

  // Screen flow.
  void StartGame() override;
  void GameOver() override { loadGameOverScreen(); }
  void RestartGame() override;
  void OpenCustomize();
  void LoadMainFromCustomization();
  // The main menu's leaderboards button (wired by the app while the service is on).
  void OpenLeaderboard();
  // The leaderboard's back button and the back key on it.
  void LoadMainFromLeaderboard();
  void loadConfirmationScreen(std::function<void()> call);
  // On the leaderboard: back to the main menu. During a run: pauses it (PauseRun).
  void BackButtonPressed() override;
  void Resume();
  void setScore(int score) override;
  void setGems(int amount, int added) override;

  // Messages and the revive and double-gems flow.
  void StreakMessage(int points, const std::string& word) override;
  void GainGem() override;
  void Impact() override;
  void RevivePressed();
  void DoublePressed();
  // Revives for the offer on the game-over screen now.
  void Revive() { ReviveFor(reviveOffer_); }
  // A revive reward for `offer`: it revives only while that offer's game-over screen is still up
  // and has not revived yet; otherwise it is ignored with a line. True when it revived.
  bool ReviveFor(unsigned offer);
  // The rewarded video's reward, when it answers a revive asked of it (revived or ignored as
  // ReviveFor says); false when the video was asked for something else.
  bool TakeVideoRevive();
  void DoubleGems();

  // The rate-us prompt.
  void loadRateUs();
  void rateDismiss(bool finished);
  // The pacing from the remote configuration (the built-in one without a service hub).
  RateUsPacing Pacing() const;

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  static void Describe(engine::Fields<UIManager>& f);

 private:
  void loadGlobal();
  void loadMainMenu();
  void loadGameScreen();
  void loadGameOverScreen();
  void loadContinueScreen();
  void loadPauseScreen();
  void loadCustomizeScreen();
  void loadLeaderboardScreen();
  bool LeaderboardShowing() const;
  // Pauses a run in progress; the application going to the background does only this.
  void PauseRun();
  engine::GameObject& loadUI(const std::shared_ptr<engine::Prefab>& tmpl, bool first);
  void HideCurrent();
  void Show(View* view);
  void SetPreviewActive(bool active, float orthographicSize);
  // Whether the first rewarded video is loaded (or the editor exemption holds).
  bool ReviveVideoReady() const;
  bool GameOverShowing() const;

  engine::Ref<MainMenuController> main_;
  engine::Ref<View> gameScreen_, gameover_, customize_, continueView_, pause_, rateUs_;
  engine::Ref<Confirmation> confirmation_;
  engine::Ref<LeaderboardController> leaderboard_;
  engine::Ref<engine::RectTransform> gemIcon_;
  RateUsRecord rateRecord_;
  InGameMessages messages_;
  // Waits for the helicopter to cross a scored hoop's plane, then shows the praise and the score.
  engine::Routine RevealAtPlane(float planeX);
  void ShowStreak(int points, const std::string& word);
  engine::Routine FadeImpactFlash();
  engine::Ref<engine::Image> impactFlash_;
  // A praise waiting for its hoop; meanwhile the score label keeps its old number.
  bool holdingScore_ = false;
  int heldScore_ = 0;
  int pendingPoints_ = 0;
  std::string pendingWord_;
  ReviveCountdown countdown_;
  bool revivePressed_ = false;
  bool doublePressed_ = false;
  // One tap asks the ad SDK and the Android helper alike; where both pay, only the first revives.
  bool reviveGiven_ = false;
  unsigned reviveOffer_ = 0;
  // The offer a revive was asked of the rewarded video for, until its reward comes (0: none).
  // It outlives the screen, so that a late reward is known for what it answers.
  unsigned videoReviveOffer_ = 0;
  float sessionStart_ = 0.0f;
  engine::WallClock::TimePoint pausedAt_{};
  bool pausedNow_ = false;
};

}  // namespace aerolune
