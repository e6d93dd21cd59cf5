// UIManager: screen creation and switching, the labels, and the revive,
// double-gems and rate-us flows; the messages, the revive countdown and the
// rate-us record are the small classes it starts and owns.
// Relies on GameManager, the screen controllers of ui/, the Android helper bridge,
// ParseHelper's rate-us values, DateStamp, the preference store and UISound.
#include "ui/UIManager.h"

#include "engine/content/Fields.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Localization.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"
#include "rules/RemoteConfig.h"
#include "rules/Saturating.h"
#include "rules/SavedKeys.h"
#include "services/ParseHelper.h"
#include "services/SendMsgAndroidUtil.h"
#include "services/ThirdPartyHelper.h"
#include "ui/ChildComponent.h"
#include "ui/Confirmation.h"
#include "ui/CustomizeController.h"
#include "ui/MainMenuController.h"
#include "ui/PreviewCarousel.h"
#include "ui/RateUs.h"
#include "ui/UISound.h"

namespace aerolune {

namespace {

// Screens are built from their templates when first needed, then kept and only hidden or shown. A
// screen switch hides currentUIView, creates the wanted screen if missing and shows it; the
// confirmation and the rate-us prompt lie outside this and leave currentUIView alone. Each
// game-over screen gets an offer number, and a revive reward counts only for the offer it was
// asked for. The score label and the praise are held back together until the helicopter has passed
// the hoop.
template <typename T>
T* FirstIn(engine::GameObject& root) {
  return root.GetComponentInChildren<T>(true);
}

}  // namespace

// Templates are loaded here, but no screen is created before Start. A template that fails to load
// stays null, and loadUI copes with that later.
void UIManager::Awake() {
  if (!canvas) engine::Log::Error("Canvas not set in UIManager");
  if (GameManager::instance) GameManager::instance->Register(*this);
  UISound::ResetFallback();

  globalUI = engine::Resources::Load<engine::Prefab>(kGlobalPath);
  mainMenuUI = engine::Resources::Load<engine::Prefab>(kMainMenuPath);
  gameScreenUI = engine::Resources::Load<engine::Prefab>(kGameScreenPath);
  gameOverUI = engine::Resources::Load<engine::Prefab>(kGameOverPath);
  customizeScreenUI = engine::Resources::Load<engine::Prefab>(kCustomizePath);
  continueUI = engine::Resources::Load<engine::Prefab>(kContinuePath);
  pauseUI = engine::Resources::Load<engine::Prefab>(kPausePath);
  confirmationUI = engine::Resources::Load<engine::Prefab>(kConfirmationPath);
  rateUsUI = engine::Resources::Load<engine::Prefab>(kRateUsPath);
  leaderboardUI = engine::Resources::Load<engine::Prefab>(kLeaderboardPath);

  if (engine::GameObject* camera = scene().FindWithTag("PreviewCamera")) preview = camera;

  rateRecord_.Load();
  // Unscaled time goes on while a pause holds the time scale at 0, so the session's age includes
  // time spent paused.
  sessionStart_ = engine::Time::unscaledTime();
}

void UIManager::OnDestroy() {
  if (GameManager::instance) GameManager::instance->Unregister(*this);
}

// The global layer has to come first. loadMainMenu writes to the gem label that loadGlobal finds,
// and since each of the two is inserted as first sibling, the menu ends up beneath the global
// layer.
void UIManager::Start() {
  loadGlobal();
  loadMainMenu();
  UISound::PlayMusic();
}

// Callers get an object even without a template: an empty one named "Missing screen", in which
// their searches for children and components find nothing. That is why they test what they find.
engine::GameObject& UIManager::loadUI(const std::shared_ptr<engine::Prefab>& tmpl, bool first) {
  engine::Transform* parent = canvas ? &canvas->transform() : nullptr;
  engine::GameObject& instance = tmpl ? scene().Instantiate(tmpl->root(), parent)
                                      : scene().CreateObject("Missing screen", parent);
  if (first) instance.transform().SetAsFirstSibling();
  instance.SetActive(true);
  return instance;
}

void UIManager::HideCurrent() {
  if (currentUIView) currentUIView->SetVisibility(false);
}

// A null view is recorded too; HideCurrent then has nothing to hide and currentScreenName returns
// an empty string.
void UIManager::Show(View* view) {
  currentUIView = view;
  if (view) view->SetVisibility(true);
}

void UIManager::SetPreviewActive(bool active, float orthographicSize) {
  if (preview) {
    preview->SetActive(active);
    if (auto* camera = preview->GetComponent<engine::Camera>())
      camera->orthographicSize = orthographicSize;
  }
  if (GameManager::instance && GameManager::instance->previewPad)
    GameManager::instance->previewPad->gameObject().SetActive(active);
}

// Screens not yet created are null in the list and can't match, because v is known to be set. A
// view outside the list is reported by its object's name.
std::string UIManager::currentScreenName() const {
  const View* v = currentUIView.Get();
  if (!v) return "";
  const std::pair<const View*, ScreenTemplate> shown[] = {
      {main_.Get(), ScreenTemplate::MainMenu},
      {gameScreen_.Get(), ScreenTemplate::GameScreen},
      {gameover_.Get(), ScreenTemplate::GameOver},
      {customize_.Get(), ScreenTemplate::Customize},
      {continueView_.Get(), ScreenTemplate::Continue},
      {pause_.Get(), ScreenTemplate::Pause},
      {leaderboard_.Get(), ScreenTemplate::Leaderboard}};
  for (const auto& [view, screen] : shown)
    if (v == view) return std::string(ScreenName(screen));
  return v->gameObject().name();
}

void UIManager::loadGlobal() {
  engine::GameObject& instance = loadUI(globalUI, true);
  // The gem label, the icon and the pop-up group are each the first of their type found in the
  // template, so putting another one ahead of them there changes which is used.
  gemTotal = FirstIn<engine::RichText>(instance);
  if (gemTotal && GameManager::instance)
    gemTotal->text = std::to_string(GameManager::instance->gems);
  if (auto* icon = FirstIn<engine::Image>(instance)) gemIcon_ = icon->rectTransform();
  gemAdded = FirstIn<engine::CanvasGroup>(instance);
  // The pop-up stays invisible until GainGem starts its routine.
  if (gemAdded) gemAdded->alpha = 0.0f;
  impactFlash_ = ChildComponent<engine::Image>(instance, "ImpactFlash");
}

void UIManager::loadMainMenu() {
  HideCurrent();
  if (!main_) {
    engine::GameObject& instance = loadUI(mainMenuUI, true);
    MainMenuController* menu = instance.GetComponent<MainMenuController>();
    // Adding the component when the template lacks it guarantees main_ is set, which is why it is
    // used below without a test.
    if (!menu) menu = &instance.AddComponent<MainMenuController>();
    menu->SetOnScreenClick([] {
      if (GameManager::instance) GameManager::instance->StartGame();
    });
    menu->SetOnCustomizeClick([this] { OpenCustomize(); });
    menu->SetOnSettingsClick([menu] { menu->ToggleMute(); });
    main_ = menu;
    // This belongs to the creation step: it is a toggle, so running it on every return to the menu
    // would flip the sound each time.
    if (engine::Preferences::Instance().GetInt(saved::kMute.name, saved::kMute.fallback) == 1)
      menu->ToggleMute();
  }
  main_->LoadHighscore();
  main_->SetVisibility(true);
  // Reaching the menu ends the run, so its used revive and its pending presses are forgotten.
  // Until then revived stays true, which limits a run to one revive.
  revived = false;
  revivePressed_ = false;
  doublePressed_ = false;
  reviveGiven_ = false;
  SetPreviewActive(true, 4.02f);
  if (PreviewCarousel::instance) PreviewCarousel::instance->MainOpened();
  if (gemTotal && GameManager::instance)
    gemTotal->text = std::to_string(GameManager::instance->gems);
  currentUIView = main_.Get();
  currentUI = UIType::MainMenu;
}

void UIManager::StartGame() {
  SetPreviewActive(false, 4.02f);
  UISound::StopMusic();
  // Reset here and not in loadGameScreen, because resuming from a pause or a revive passes through
  // that method too and must keep the run's gems.
  gemsCollected = 0;
  loadGameScreen();
}

void UIManager::loadGameScreen() {
  HideCurrent();
  if (!gameScreen_) {
    engine::GameObject& instance = loadUI(gameScreenUI, true);
    scoreTotal = FirstIn<engine::RichText>(instance);
    // Only a new screen starts at 0: a second run shows the last score until the first update.
    // Not = "0": g++ 12 at -O3 reports a false -Wrestrict overlap in that assignment here.
    if (scoreTotal) scoreTotal->text = std::to_string(0);
    message = ChildComponent<engine::CanvasGroup>(instance, "RingMessage");
    messageWords = ChildComponent<engine::RichText>(instance, "RingMessage/Word");
    messageNumbers = ChildComponent<engine::RichText>(instance, "RingMessage/Number");
    // The on-screen pause does what the back key does.
    if (auto* pauseButton = ChildComponent<engine::Button>(instance, "PauseButton"))
      pauseButton->onClick.AddListener([this] { BackButtonPressed(); });
    gameScreen_ = instance.GetComponent<View>();
  }
  if (gemTotal && GameManager::instance)
    gemTotal->text = std::to_string(GameManager::instance->gems);
  Show(gameScreen_.Get());
  currentUI = UIType::GameScreen;
}

// The child objects are looked up once, when the screen is created, while the score, the best
// score and the gem count are written on each opening.
void UIManager::loadGameOverScreen() {
  HideCurrent();
  if (!gameover_) {
    engine::GameObject& instance = loadUI(gameOverUI, true);
    if (engine::Transform* t = instance.transform().Find("Revive")) revive = &t->gameObject();
    if (revive)
      if (auto* button = FirstIn<engine::Button>(*revive))
        button->onClick.AddListener([this] { RevivePressed(); });
    gameover_ = instance.GetComponent<View>();
    timer = ChildComponent<engine::Image>(instance, "Revive/Timer");
    if (engine::Transform* t = instance.transform().Find("DoubleGems"))
      doubleGems = &t->gameObject();
    doubleGemsDisplay = ChildComponent<engine::Text>(instance, "DoubleGems/GemsCollected");
  }
  if (GameManager* gm = GameManager::instance.Get(); gm && gameover_) {
    if (auto* score = ChildComponent<engine::Text>(gameover_->gameObject(), "Score"))
      score->text = std::to_string(gm->score);
    if (auto* best = ChildComponent<engine::Text>(gameover_->gameObject(), "Best Score"))
      best->text = engine::Localization::Instance().Format(
          "hud.bestScore", {{"score", std::to_string(gm->highscore)}});
  }
  if (doubleGemsDisplay) doubleGemsDisplay->text = std::to_string(gemsCollected);
  Show(gameover_.Get());
  reviveGiven_ = false;  // a new offer
  // Each opening gets its own number, so a reward asked for on an earlier screen no longer matches
  // in ReviveFor.
  ++reviveOffer_;
  if (reviveOffer_ == 0) ++reviveOffer_;  // 0 stands for no offer
  // The offer is decided as the screen opens, and the ring counts down while it shows.
  StopRoutine("ReviveTimer");
  if (timer) {
    GameManager* gm = GameManager::instance.Get();
    // A score of 9 brings no offer; 10 does, if this run hasn't been revived and a video is ready.
    const bool offer = gm && gm->score >= 10 && !revived && ReviveVideoReady();
    // The routine is started without an offer too, because it is what hides the revive group in
    // that case.
    StartRoutine("ReviveTimer", countdown_.Run(timer, offer, [this] {
      return gameover_ && gameover_->Visibility();
    }));
  }
}

// The menu comes first so that the prompt, if its pacing allows one, appears over it.
void UIManager::RestartGame() {
  loadMainMenu();
  loadRateUs();
}

void UIManager::OpenCustomize() {
  UISound::ButtonSound();
  SendMsgAndroidUtil::ClickOpenUIBtn("OpenCustomize", true);
  loadCustomizeScreen();
  if (GameManager::instance) GameManager::instance->CountCustomizeOpened();
}

void UIManager::loadCustomizeScreen() {
  HideCurrent();
  if (!customize_) {
    engine::GameObject& instance = loadUI(customizeScreenUI, true);
    if (auto* shop = instance.GetComponent<CustomizeController>())
      shop->SetOnExitClick([this] { LoadMainFromCustomization(); });
    customize_ = instance.GetComponent<View>();
  }
  SetPreviewActive(true, 2.0f);
  if (PreviewCarousel::instance) PreviewCarousel::instance->CustomizeOpened();
  Show(customize_.Get());
  // customize_ is held as a plain View, hence the cast. A message left from the previous visit is
  // hidden on each opening.
  if (auto* shop = dynamic_cast<CustomizeController*>(customize_.Get())) shop->HideMessage();
}

void UIManager::LoadMainFromCustomization() {
  SendMsgAndroidUtil::ClickOpenUIBtn("LoadMainFromCustomization", true);
  UISound::ButtonSound();
  loadMainMenu();
}

void UIManager::OpenLeaderboard() {
  UISound::ButtonSound();
  loadLeaderboardScreen();
}

void UIManager::loadLeaderboardScreen() {
  HideCurrent();
  if (!leaderboard_) {
    engine::GameObject& instance = loadUI(leaderboardUI, true);
    leaderboard_ = instance.GetComponent<LeaderboardController>();
    if (leaderboard_) leaderboard_->SetOnBackClick([this] { LoadMainFromLeaderboard(); });
  }
  // The board covers the middle of the screen, where the menu's helicopter would show through.
  SetPreviewActive(false, 4.02f);
  Show(leaderboard_.Get());
  if (leaderboard_) leaderboard_->Open();
}

// currentUIView keeps pointing at a view that has been hidden, so the visibility is tested as
// well.
bool UIManager::LeaderboardShowing() const {
  return leaderboard_ && currentUIView.Get() == leaderboard_.Get() && leaderboard_->Visibility();
}

void UIManager::LoadMainFromLeaderboard() {
  UISound::ButtonSound();
  loadMainMenu();
}

void UIManager::OnApplicationPause(bool paused) {
  const auto now = engine::WallClock::Instance().Now();
  if (paused) {
    pausedAt_ = now;
    pausedNow_ = true;
    // Going to the background pauses a run; it never leaves the screen shown.
    PauseRun();
    return;
  }
  // The absence is measured on the wall clock. One longer than kSessionBreak starts a new session,
  // which puts the age tested by loadRateUs back to zero. pausedNow_ ignores a resume that had no
  // pause before it.
  if (pausedNow_ && now - pausedAt_ > kSessionBreak) sessionStart_ = engine::Time::unscaledTime();
  pausedNow_ = false;
}

// On the leaderboard, back closes the name editor if CloseNameEditor finds one to close, and
// otherwise returns to the menu. Elsewhere it pauses, which does nothing unless a run is being
// played.
void UIManager::BackButtonPressed() {
  if (LeaderboardShowing()) {
    if (!leaderboard_->CloseNameEditor()) LoadMainFromLeaderboard();
    return;
  }
  PauseRun();
}

void UIManager::PauseRun() {
  GameManager* gm = GameManager::instance.Get();
  if (!gm || !gm->playerController || gm->playerController->playerState != PlayerState::Playing)
    return;
  // A time scale of 0 holds the run still; the pause screen's button and Resume set it back to 1.
  engine::Time::SetTimeScale(0.0f);
  loadPauseScreen();
  UISound::StopCopterBeat();
}

void UIManager::Resume() {
  engine::Time::SetTimeScale(1.0f);
  loadGameScreen();
}

void UIManager::loadPauseScreen() {
  HideCurrent();
  // The listener is added only on creation. Adding it on each pause would make one tap run it
  // several times.
  if (!pause_) {
    engine::GameObject& instance = loadUI(pauseUI, true);
    if (auto* button = FirstIn<engine::Button>(instance))
      button->onClick.AddListener([this] {
        UISound::PlayCopter();
        UISound::TapToPlay();
        engine::Time::SetTimeScale(1.0f);
        loadGameScreen();
      });
    pause_ = instance.GetComponent<View>();
  }
  Show(pause_.Get());
}

// Shown after a revive while ReviveFor holds time at 0. The tap on its button sets time going
// again and returns to the game screen, keeping the gems collected so far.
void UIManager::loadContinueScreen() {
  HideCurrent();
  if (!continueView_) {
    engine::GameObject& instance = loadUI(continueUI, true);
    if (auto* button = FirstIn<engine::Button>(instance))
      button->onClick.AddListener([this] {
        UISound::TapToPlay();
        engine::Time::SetTimeScale(1.0f);
        loadGameScreen();
      });
    continueView_ = instance.GetComponent<View>();
  }
  Show(continueView_.Get());
}

// The confirmation opens on top of the current screen without hiding it or becoming currentUIView.
// Each call replaces the action that confirming runs.
void UIManager::loadConfirmationScreen(std::function<void()> call) {
  if (!confirmation_) confirmation_ = loadUI(confirmationUI, false).GetComponent<Confirmation>();
  if (!confirmation_) return;
  confirmation_->SetConfirm(std::move(call));
  confirmation_->SetVisibility(true);
}

// The number is remembered even while the label is held back. If 12 and then 13 arrive during a
// hold, the label goes straight to 13 when ShowStreak releases it.
void UIManager::setScore(int score) {
  heldScore_ = score;
  if (holdingScore_) return;
  if (scoreTotal) scoreTotal->text = std::to_string(score);
}

// amount is the total to display, while added counts towards this run only; the run's sum is what
// the game-over screen shows and DoubleGems pays out.
void UIManager::setGems(int amount, int added) {
  gemsCollected = SaturatingAdd(gemsCollected, added);
  if (gemTotal) gemTotal->text = std::to_string(amount);
}

// ---- Messages ----

void UIManager::StreakMessage(int points, const std::string& word) {
  if (holdingScore_) {  // a hoop right behind another: the first one's praise shows now
    // The waiting routine is stopped first, or it would show the pending praise a second time
    // later.
    StopRoutine("RevealAtPlane");
    ShowStreak(pendingPoints_, pendingWord_);
  }
  GameManager* gm = GameManager::instance.Get();
  PlayerController* player = gm ? gm->playerController.Get() : nullptr;
  if (gm && gm->passPlaneX && player && player->transform().position().x < *gm->passPlaneX) {
    // The contact that scores comes before the hoop: show it when the helicopter is through.
    holdingScore_ = true;
    pendingPoints_ = points;
    pendingWord_ = word;
    // The pending values and the hold are set before the routine starts, since it ends by showing
    // them.
    StartRoutine("RevealAtPlane", RevealAtPlane(*gm->passPlaneX));
    return;
  }
  ShowStreak(points, word);
}

// Waits until the helicopter reaches planeX, the player is gone or the time limit is reached. All
// three lead to ShowStreak, so a held score is released even if the plane is never crossed. planeX
// is a copy, so a later change of passPlaneX doesn't move the goal.
engine::Routine UIManager::RevealAtPlane(float planeX) {
  float waited = 0.0f;
  for (;;) {
    GameManager* gm = GameManager::instance.Get();
    PlayerController* player = gm ? gm->playerController.Get() : nullptr;
    if (!player || player->transform().position().x >= planeX || waited >= kRevealLimitSeconds)
      break;
    co_await engine::NextFrame();
    waited += engine::Time::deltaTime();
  }
  ShowStreak(pendingPoints_, pendingWord_);
}

void UIManager::ShowStreak(int points, const std::string& word) {
  const bool held = holdingScore_;
  // Cleared before setScore is called below, which would otherwise return without touching the
  // label.
  holdingScore_ = false;
  StartRoutine(messages_.FadeRingMessage(message, messageWords, messageNumbers, points, word));
  StartRoutine(messages_.RiseRingMessage(message));
  if (messageWords) {
    // An earlier kick on the same object is stopped so that two routines don't both drive its
    // scale.
    StopRoutine("PraisePop");
    StartRoutine("PraisePop",
                 messages_.ScaleKick(engine::Ref<engine::GameObject>(messageWords->gameObject()),
                                     kPraisePopFrom, kPraisePopSeconds, kPraisePopOvershoot));
  }
  if (held) setScore(heldScore_);
  if (scoreTotal) {
    StopRoutine("ScorePulse");
    StartRoutine("ScorePulse",
                 messages_.ScaleKick(engine::Ref<engine::GameObject>(scoreTotal->gameObject()),
                                     kScorePulseFrom, kScorePulseSeconds, 0.0f));
  }
}

void UIManager::GainGem() {
  // Asked as the pop-up starts, before the pass that awarded it moves the streak on.
  const bool special = GameManager::CheckGemType();
  // The bank grows when the pop-up calls back with its number of gems, not at the moment this
  // method is called.
  StartRoutine(messages_.GemPopup(gemAdded, special, {kGemPopupX, kGemPopupY}, [](int gems) {
    if (GameManager::instance) GameManager::instance->AddToBank(gems);
  }));
}

void UIManager::Impact() {
  StopRoutine("ImpactFlash");
  StartRoutine("ImpactFlash", FadeImpactFlash());
}

// The brightness falls with the square of the remaining time: halfway through it is a quarter of
// the peak. Capping t at 1 makes the last write exactly 0, so no faint tint remains. The loop
// condition tests the image again after each frame's wait.
engine::Routine UIManager::FadeImpactFlash() {
  float elapsed = 0.0f;
  while (impactFlash_) {
    const float t = std::min(elapsed / kImpactFlashSeconds, 1.0f);
    impactFlash_->color.a = kImpactFlashPeak * (1.0f - t) * (1.0f - t);
    if (t >= 1.0f) co_return;
    co_await engine::NextFrame();
    elapsed += engine::Time::deltaTime();
  }
}

// ---- Revive and double gems ----

bool UIManager::ReviveVideoReady() const {
  // On a developer's machine with the development aids on the offer shows without a video.
  if (engine::Input::platform() == engine::Platform::DevelopmentHost &&
      engine::Settings::Instance().GetBool("development", false))
    return true;
  // A missing helper counts as no video, so no revive is offered then.
  AdHelper* ads = ThirdPartyHelper::instance ? ThirdPartyHelper::instance->adHelper() : nullptr;
  return ads && ads->IsLoaded(ads->FirstRewardedVideoUnit());
}

bool UIManager::GameOverShowing() const {
  return gameover_ && currentUIView.Get() == gameover_.Get() && gameover_->Visibility();
}

void UIManager::RevivePressed() {
  // The ring stops on the press, so the group doesn't run out and fade while the video is
  // requested.
  StopRoutine("ReviveTimer");
  revivePressed_ = true;
  // Ties the requested video to this screen's offer; TakeVideoRevive passes the number on when the
  // reward arrives.
  videoReviveOffer_ = reviveOffer_;
  // Asked for whether or not a video is loaded; the SDK answers a missing one.
  if (ThirdPartyHelper::instance)
    if (AdHelper* ads = ThirdPartyHelper::instance->adHelper()) ads->ShowRewardVideo();
}

// If revive was pressed on offer 3 and this is pressed on offer 4, the stored 3 is cleared to 0.
// TakeVideoRevive then returns false for the next reward.
void UIManager::DoublePressed() {
  doublePressed_ = true;
  // A revive asked of the video for an earlier screen is not what the next reward answers.
  if (videoReviveOffer_ != reviveOffer_) videoReviveOffer_ = 0;
  if (ThirdPartyHelper::instance)
    if (AdHelper* ads = ThirdPartyHelper::instance->adHelper()) ads->ShowRewardVideo();
}

// True means a revive request was waiting, even if ReviveFor then refuses it as too late. The
// number is cleared before the call, so one request is used up by one reward.
bool UIManager::TakeVideoRevive() {
  if (videoReviveOffer_ == 0) return false;
  const unsigned offer = videoReviveOffer_;
  videoReviveOffer_ = 0;
  ReviveFor(offer);
  return true;
}

// Revives at most once per offer and only while the screen that made it is showing. The repeat is
// tested first because a successful revive has already replaced the game-over screen, so the
// second test would report it as a late reward.
bool UIManager::ReviveFor(unsigned offer) {
  if (offer == reviveOffer_ && reviveGiven_) {
    engine::Log::Info(
        "UIManager: this revive offer has already revived; the other reward is ignored");
    return false;
  }
  // Only the screen that made the offer can take its reward: once the player has left it, the
  // corridor is gone or belongs to another run.
  if (offer != reviveOffer_ || !GameOverShowing()) {
    engine::Log::Info(
        "UIManager: a revive reward came after its game-over screen had gone; it is ignored");
    return false;
  }
  reviveGiven_ = true;
  UISound::StopSoundFX();
  UISound::ButtonSound();
  currentUI = UIType::MainMenu;
  revivePressed_ = false;
  revived = true;
  if (GameManager::instance) GameManager::instance->Revive();
  loadContinueScreen();
  // Time stands still until the continue screen's button is tapped, giving the player a moment
  // before the run goes on.
  engine::Time::SetTimeScale(0.0f);
  return true;
}

// A run with 7 gems collected adds 7 more to the bank, and the button group is then hidden.
void UIManager::DoubleGems() {
  doublePressed_ = false;
  if (GameManager::instance) GameManager::instance->AddToBank(gemsCollected);
  if (doubleGems) doubleGems->SetActive(false);
}

// ---- Rate us ----

RateUsPacing UIManager::Pacing() const {
  // The configured values come from the parse helper when there is one. Otherwise the built-in
  // text is applied, so the pacing has limits without any service.
  RemoteConfig values;
  if (ThirdPartyHelper::instance && ThirdPartyHelper::instance->parseHelper())
    values = ThirdPartyHelper::instance->parseHelper()->config();
  else
    values.Apply(RemoteConfig::kBuiltInText);
  RateUsPacing pacing;
  pacing.showLimit = values.rateUsShowLimit;
  pacing.sessionDelay = values.rateUsSessionDelay;
  pacing.initialDelay = values.rateUsInitialDelay;
  pacing.intervalDelay = values.rateUsIntervalDelay;
  return pacing;
}

// The switch is tested first, then the pacing rule, and a refusal by either leaves the record
// untouched.
void UIManager::loadRateUs() {
  bool enabled = false;
  if (ThirdPartyHelper::instance && ThirdPartyHelper::instance->parseHelper()) {
    enabled = ThirdPartyHelper::instance->parseHelper()->rateUsEnabled();
  } else {
    RemoteConfig builtIn;
    builtIn.Apply(RemoteConfig::kBuiltInText);
    enabled = builtIn.rateUsEnabled;
  }
  if (!enabled) return;

  // Read before RecordShowing, which moves the stamp to now and would make the last showing look
  // as if it had just happened.
  const RateUsPacing::History history = rateRecord_.History();
  const float sessionAge = engine::Time::unscaledTime() - sessionStart_;
  if (!Pacing().MayShow(history, engine::WallClock::Instance().Now(), sessionAge)) return;

  // loadUI activates a new prompt, so only a kept one needs SetVisibility.
  if (!rateUs_) {
    engine::GameObject& instance = loadUI(rateUsUI, true);
    rateUs_ = instance.GetComponent<View>();
    instance.transform().SetAsLastSibling();  // above every screen
  } else {
    rateUs_->SetVisibility(true);
  }
  // Recorded only when the prompt is shown, so a refused attempt neither raises the count nor
  // restarts the interval.
  rateRecord_.RecordShowing();
}

// RateUs calls this with the player's choice and hides itself afterwards, so only the answer is
// stored here.
void UIManager::rateDismiss(bool finished) {
  rateRecord_.RecordAnswer(finished);
}

// The canvas is the one field content supplies; the labels and screens are found or created in
// code.
void UIManager::Describe(engine::Fields<UIManager>& f) {
  f.ref("canvas", &UIManager::canvas);
}

}  // namespace aerolune
