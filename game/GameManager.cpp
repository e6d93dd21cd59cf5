// GameManager: starts, ends, revives and restarts runs and keeps their state,
// applying the rules of StreakRules, GemBank, ColourCycle, HiddenGemCounter
// and CatalogRules and building the preview through PreviewModel. Relies on
// the stage, player and camera, the screens through IUIManager, the preference
// store, the renderer's materials and cameras, the service hub and the Android bridge.
#include "game/GameManager.h"

#include "engine/content/Fields.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/math/Random.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SystemInfo.h"
#include "game/CameraManager.h"
#include "game/IUIManager.h"
#include "game/PlayerController.h"
#include "game/PreviewModel.h"
#include "game/StageManager.h"
#include "rules/CatalogRules.h"
#include "rules/ColourCycle.h"
#include "rules/DateStamp.h"
#include "rules/GemBank.h"
#include "rules/HiddenGemCounter.h"
#include "rules/RemoteConfig.h"
#include "rules/Saturating.h"
#include "rules/SavedKeys.h"
#include "rules/StreakRules.h"
#include "services/ParseHelper.h"
#include "services/SendMsgAndroidUtil.h"
#include "services/ThirdPartyHelper.h"

namespace aerolune {

namespace {

// Holds the state of the current run and moves it between its phases. Awake loads the catalog, the
// saved values and the chosen items; Start paints the stage and settles when the first
// interstitial may show. StartGame, GameOver, Revive and RestartGame then drive the screens,
// stage, helicopter and camera and emit a signal for each change. Points from rings and from
// elapsed time both end in RaiseHighscore, and bodies and trails share ChangeItem. The screens,
// stage, player and camera are handed in through Register and may be absent, so they are tested
// before use.
constexpr const char* kDefaultBody = saved::kDefaultBodyId;
constexpr const char* kDefaultTrail = saved::kDefaultTrailId;

}  // namespace

// customBody and customTrail can be preset by content: an index that fits the catalog makes
// ResolveChosenItems pass over the saved choice.
void GameManager::Describe(engine::Fields<GameManager>& f) {
  f.value("timeScale", &GameManager::timeScale)
      .value("gravity", &GameManager::gravity)
      .value("minSpeed", &GameManager::minSpeed)
      .value("speedCurve", &GameManager::speedCurve)
      .value("wordVault", &GameManager::wordVault)
      .value("colours", &GameManager::colours)
      .value("debugStart", &GameManager::debugStart)
      .value("customBody", &GameManager::customBody)
      .value("customTrail", &GameManager::customTrail);
}

void GameManager::Awake() {
  // A second manager removes itself and returns before it loads anything or replaces the first
  // one's instance pointer.
  if (instance && instance != this) {
    scene().Destroy(gameObject());
    return;
  }
  instance = this;
  // Kept now because StartGame reseeds the shared source, after which the source no longer tells
  // the seed the process began with.
  sessionSeed_ = engine::Random::Shared().seed();
  SendMsgAndroidUtil::ClickOpenUIBtn("Logo", true);

  // Has to come before ResolveChosenItems, which turns saved ids into positions in these lists.
  LoadCatalog();

  if (engine::GameObject* pad = scene().FindWithTag("PreviewPad")) previewPad = pad->transform();
  engine::Time::SetTimeScale(timeScale);

  score = 0;
  auto& prefs = engine::Preferences::Instance();
  gemBank.Read();
  highscore = prefs.GetInt(saved::kHighscore.name, saved::kHighscore.fallback);

  bounce = engine::Resources::Load<engine::PhysicMaterial>(kBouncePath);
  lightPiece = engine::Resources::Load<engine::Material>(kLightPiecePath);
  darkPiece = engine::Resources::Load<engine::Material>(kDarkPiecePath);
  preview = engine::Resources::Load<engine::RenderTexture>(kPreviewPath);
  // The preview texture falls back to the device's default format when its own cannot be rendered
  // to.
  if (preview && !engine::SystemInfo::SupportsRenderTextureFormat(preview->format()))
    preview->SetFormat(engine::SystemInfo::DefaultRenderTextureFormat());

  // Needs the catalog and previewPad from above, since choosing a body also builds its preview on
  // the pad.
  ResolveChosenItems();

  playerObject = engine::Resources::Load<engine::Prefab>(kPlayerPath);
}

void GameManager::OnDestroy() {
  // The check matters for the duplicate that Awake destroys: its end must not clear the pointer to
  // the manager that stays.
  if (instance == this) instance = nullptr;
}

void GameManager::LoadCatalog() {
  customBodies = engine::Resources::LoadAll<Skin>("Customizations/Skins");
  customTrails = engine::Resources::LoadAll<Trail>("Customizations/Trails");
  // Sorted once, before any index is taken; customBody, currentBodyType and their trail
  // counterparts are positions in this order.
  catalog::SortByPrice(customBodies, Comparator{});
  catalog::SortByPrice(customTrails, Comparator{});
}

void GameManager::ResolveChosenItems() {
  auto& prefs = engine::Preferences::Instance();
  // Read before any purchase can happen, because ChangeItem writes the result of Add over the
  // saved list and has to build on the ids already there.
  bodyUnlocks.Read(prefs.GetString(saved::kUnlockedBodies.name, saved::kUnlockedBodies.fallback));
  trailUnlocks.Read(prefs.GetString(saved::kUnlockedTrails.name, saved::kUnlockedTrails.fallback));
  // A stored id that names no item reads as the default one, never past the end.
  if (customBody < 0 || customBody >= static_cast<int>(customBodies.size()))
    customBody = catalog::Resolve(
        customBodies, prefs.GetString(saved::kCustomBody.name, saved::kCustomBody.fallback),
        kDefaultBody);
  if (customTrail < 0 || customTrail >= static_cast<int>(customTrails.size()))
    customTrail = catalog::Resolve(
        customTrails, prefs.GetString(saved::kCustomTrail.name, saved::kCustomTrail.fallback),
        kDefaultTrail);
  // With unlocking false no gems are spent; the call stores the id that was settled on, sets the
  // current index and builds the preview.
  if (customBody >= 0) ChangeBody(*customBodies[static_cast<size_t>(customBody)], false);
  if (customTrail >= 0) ChangeTrail(*customTrails[static_cast<size_t>(customTrail)], false);
  if (customBodies.empty() || customTrails.empty())
    engine::Log::Error("The catalog needs at least one body and one trail");
}

void GameManager::Start() {
  currentHue = ColourCycle::kStartHue;
  // BlendStage also moves currentHue on, so the stage shows the start hue while the field already
  // holds the next one.
  BlendStage();

  auto& prefs = engine::Preferences::Instance();
  const auto stamp = DateStamp::Read(
      prefs.GetString(saved::kInterstitialStamp.name, saved::kInterstitialStamp.fallback));
  // Without a readable stamp the first interstitial is put off by the initial delay. The result is
  // saved at once, so closing and reopening the app does not begin the wait again.
  if (!stamp) {
    timeStampInterstitial =
        DateStamp::Later(engine::WallClock::Instance().Now(), InterstitialInitialDelay());
    prefs.SetString(saved::kInterstitialStamp.name, DateStamp::Write(timeStampInterstitial));
  } else {
    timeStampInterstitial = *stamp;
  }
}

// Asks the service hub's ParseHelper for the delay and, without a hub or helper, reads it from the
// built-in configuration text.
float GameManager::InterstitialInitialDelay() const {
  if (ThirdPartyHelper::instance)
    if (ParseHelper* parse = ThirdPartyHelper::instance->parseHelper())
      return parse->interstitialIntitialDelay();
  RemoteConfig builtIn;
  builtIn.Apply(RemoteConfig::kBuiltInText);
  return builtIn.interstitialIntitialDelay;
}

// Sets up a fresh run. The helicopter is created before the camera is pointed at it, and
// runStarted is emitted last, so listeners find the score reset and playing already true.
void GameManager::StartGame() {
  // Before anything of the run draws from the shared source. The first run starts from the
  // process's own seed (as --seed names it), each later one from a seed derived from it.
  runSeed = runsStarted == 0
                ? sessionSeed_
                : engine::Random::Derive(sessionSeed_, static_cast<uint64_t>(runsStarted));
  // Raised after the seed is chosen, so the first run uses the session seed itself, the second
  // derives with 1 and the third with 2.
  ++runsStarted;
  engine::Random::Shared().Seed(runSeed);
  SendMsgAndroidUtil::ClickOpenUIBtn("StartGame", true);
  AudioManager* audio = AudioManager::instance.Get();
  if (audio && !audio->mute) audio->PlaySoundFX(audio->startSound, 1.0f);
  if (uiManager) uiManager->StartGame();
  if (stageManager) stageManager->StartGame();
  // Reset before Blending starts, or its first paint would carry on from the hue the last one
  // left.
  currentHue = ColourCycle::kStartHue;
  StartRoutine("Blending", Blending());
  score = 0;
  engine::GameObject* copter = LoadHelicopter();
  if (cameraManager && copter) cameraManager->setTarget(copter);
  if (audio) audio->PlayCopter();
  // The time score counts from here, so seconds spent in the menus earn nothing.
  startTime = engine::Time::time();
  streakRules.Break();
  playing = true;
  code = HiddenGemCounter::RunStarted(code);
  runStarted.Emit();
}

// Shared by StartGame and Revive. It clears the old wreck first, then creates the helicopter and
// dresses it in the chosen body and trail; it returns null when the player prefab did not load.
engine::GameObject* GameManager::LoadHelicopter() {
  if (cleanup) cleanup->CleanUpWreck();
  if (!playerObject) return nullptr;
  engine::GameObject& copter = scene().Instantiate(playerObject->root());
  // The new helicopter's controller registered itself while it was created.
  if (playerController && currentBodyType < static_cast<int>(customBodies.size()) &&
      customTrail >= 0 && customTrail < static_cast<int>(customTrails.size()))
    playerController->LoadCustomizations(customBodies[static_cast<size_t>(currentBodyType)]->skin,
                                         customTrails[static_cast<size_t>(customTrail)]->trail);
  // Kept apart from playerController, which GameOver clears, so that the wreck can still be
  // removed by the next helicopter or by RestartGame.
  cleanup = playerController;
  return &copter;
}

// Ends the run but leaves score, streak counters and hue alone, so Revive can continue from them.
void GameManager::GameOver() {
  SendMsgAndroidUtil::ClickOpenUIBtn("GameOver", true);
  if (uiManager) uiManager->GameOver();
  if (stageManager) stageManager->GameOver();
  playerController = nullptr;
  // This also ends the endless Blending routine, which is why StartGame and Revive each start it
  // again.
  StopAllRoutines();
  playing = false;
  runOver.Emit();
}

// Continues the same run: unlike StartGame it keeps the score, the seed and the hue and does not
// call the stage, but the streak is broken.
void GameManager::Revive() {
  SendMsgAndroidUtil::ClickOpenUIBtn("Revive", true);
  // The helicopter is moved to the place of death before setTarget below, because that call jumps
  // the camera to wherever the target is at that moment.
  if (engine::GameObject* copter = LoadHelicopter())
    copter->transform().SetPosition(playerDeathPos);
  streakRules.Break();
  if (uiManager) uiManager->StartGame();
  StartRoutine("Blending", Blending());
  if (cameraManager && playerController) cameraManager->setTarget(&playerController->gameObject());
  if (AudioManager::instance) AudioManager::instance->PlayCopter();
  playing = true;
  runRevived.Emit();
}

// Clears up after a run and repaints the stage, but creates no helicopter and does not set
// playing; a new run begins with StartGame.
void GameManager::RestartGame() {
  SendMsgAndroidUtil::ClickOpenUIBtn("RestartGame", true);
  // Emitted before the screens and stage are reset, unlike the other run signals, which come last;
  // listeners still find the old run's state here.
  runRestarted.Emit();
  if (uiManager) uiManager->RestartGame();
  if (stageManager) stageManager->RestartGame();
  currentHue = ColourCycle::kStartHue;
  BlendStage();
  if (cleanup) cleanup->CleanUpWreck();
  // The interstitial comes last and only once the pacing stamp has passed (strictly) and one
  // is loaded; a loaded one shows even when new requests are switched off.
  if (ThirdPartyHelper* hub = ThirdPartyHelper::instance.Get()) {
    ParseHelper* parse = hub->parseHelper();
    AdHelper* ads = hub->adHelper();
    if (parse && ads && parse->interstitialEnabled() &&
        timeStampInterstitial < engine::WallClock::Instance().Now() &&
        ads->IsLoaded(ads->FirstInterstitialUnit()))
      ads->ShowInterstitialAd();
  }
}

void GameManager::AddToScore(int points) {
  if (IsCentrePass(points)) {
    ++centrePasses;
    // CentrePassed works out what this pass earns, and Apply at the end of the branch commits it
    // to the streak.
    const CentrePass pass = streakRules.CentrePassed(points);
    // Until the message and the sound are out, the streak reads uncapped (4 and
    // more from the fourth pass) and specialStreak has not moved on: the gem
    // pop-up asks CheckGemType as it starts.
    ++streak;
    if (pass.gemAward && uiManager) uiManager->GainGem();
    std::string word;
    // A list number beyond the vault, or an empty list, leaves the word empty; the message still
    // goes out with its points.
    if (pass.wordList < wordVault.size() && !wordVault[pass.wordList].words.empty()) {
      const auto& words = wordVault[pass.wordList].words;
      word = words[static_cast<size_t>(
          engine::Random::Shared().Range(0, static_cast<int>(words.size()) - 1))];
    }
    // The pass's own award replaces the ring's points, so the streak message and the score below
    // use the same number.
    points = pass.points;
    if (uiManager) uiManager->StreakMessage(points, word);
    if (AudioManager::instance) AudioManager::instance->Ring(streak);
    streakRules.Apply(pass);
  } else {
    // A pass that is not through the centre keeps the points it came with and ends the streak.
    ++outerPasses;
    streakRules.Break();
    AudioManager* audio = AudioManager::instance.Get();
    if (audio && !audio->mute) audio->PlaySoundFX(audio->ringOuter, 1.0f);
  }
  score = SaturatingAdd(score, points);
  if (uiManager) uiManager->setScore(score);
  // Stored at once, like the time score's: a run that ends on a ring before the next whole
  // second would otherwise show a best the next start no longer has.
  RaiseHighscore();
}

void GameManager::AddToScore() {
  const int n = WholeSecondsSince(startTime, engine::Time::time());
  score = SaturatingAdd(score, n);
  // Moves on by the seconds paid, not to the present time, so fractions are not lost: from 10.0
  // with the clock at 12.7, two points are added and startTime becomes 12.0, leaving 0.7 for the
  // next call.
  startTime += static_cast<float>(n);
  if (uiManager) uiManager->setScore(score);
  RaiseHighscore();
}

void GameManager::RaiseHighscore() {
  // Equalling the best is not a new best, which also spares a write to the preferences.
  if (score <= highscore) return;
  highscore = score;
  engine::Preferences::Instance().SetInt(saved::kHighscore.name, score);
}

void GameManager::CancelStreak() {
  streakRules.Break();
}

void GameManager::AddToBank(int amount) {
  gemBank.Credit(amount);
  // The screens get the new total and the amount credited; VerifyPurchase passes 0 as the amount
  // after spending.
  if (uiManager) uiManager->setGems(gems, amount);
}

// Paints the stage materials, camera background and fog for currentHue, then steps the hue.
// Materials or a camera that are missing are skipped, and the hue still advances.
void GameManager::BlendStage() {
  const StageColours c = ColourCycle::ColoursAt(colours, currentHue);
  if (lightPiece) lightPiece->SetColor(c.light);
  if (darkPiece) darkPiece->SetColor(c.dark);
  if (engine::Camera* cam = engine::Camera::main(scene())) cam->backgroundColor = c.background;
  // Fog shares the background's colour, so distant pieces fade into the backdrop.
  engine::RenderSettings::Instance().fogColor = c.background;
  stageColourChanged.Emit(c.light);
  currentHue = ColourCycle::NextHue(currentHue);
}

// Paints before it waits and never finishes by itself; GameOver stops it.
engine::Routine GameManager::Blending() {
  for (;;) {
    BlendStage();
    co_await engine::Wait(ColourCycle::kStepSeconds);
  }
}

void GameManager::GoogleAccountSignedIn() {}

// The progress held in code is also moved on by starting a run and by opening the customize
// screen, but only a mute toggle can pay the grant. Returns whether it did.
bool GameManager::CountMuteToggle() {
  const HiddenGemCounter::AfterToggle next = HiddenGemCounter::MuteToggled(code);
  if (next.grant) AddToBank(HiddenGemCounter::kGrant);
  code = next.code;
  return next.grant;
}

void GameManager::Register(CameraManager& camera) {
  cameraManager = &camera;
}
void GameManager::Register(StageManager& stage) {
  stageManager = &stage;
}
void GameManager::Register(IUIManager& ui) {
  uiManager = &ui;
}
void GameManager::Register(PlayerController& player) {
  playerController = &player;
}

// Clears the pointer only if it still names the caller. If a successor registered first, the old
// object's late farewell must not remove it; the overloads below follow the same rule.
void GameManager::Unregister(const StageManager& stage) {
  if (stageManager.Get() == &stage) stageManager = nullptr;
}
void GameManager::Unregister(const IUIManager& ui) {
  if (uiManager.Get() == &ui) uiManager = nullptr;
}
void GameManager::Unregister(const PlayerController& player) {
  if (playerController.Get() == &player) playerController = nullptr;
}

void GameManager::CountCustomizeOpened() {
  code = HiddenGemCounter::CustomizeOpened(code);
}

void GameManager::SetInterstitialStamp(std::chrono::system_clock::time_point stamp) {
  timeStampInterstitial = stamp;
}

// Turns minutes into negative seconds: 2 becomes -120.
void GameManager::SetStartTimeOffset(float minutes) {
  debugStart = minutes * -60.0f;
}

// Revive places the new helicopter at this position, so it has to be recorded before a revival.
void GameManager::RecordDeathPosition(glm::vec3 position) {
  playerDeathPos = position;
}

void GameManager::CountMissedRing() {
  ++missedRings;
}

// Finds a world position that appears under the gem icon on the screen, with fallbacks for an icon
// that is missing or not laid out yet and for a missing camera.
glm::vec3 GameManager::GemIconPosition() const {
  engine::Camera* cam = engine::Camera::main(scene());
  const engine::RectTransform* icon = uiManager ? uiManager->gemIcon() : nullptr;
  const glm::vec2 screen = engine::Input::screenSize();
  if (cam && icon && icon->laidOut() && screen.x > 0 && screen.y > 0) {
    // The point of the helicopter's plane that the player sees under the icon.
    const engine::Transform& t = cam->transform();
    // Distance along the view direction to the plane through the world origin: a camera at z = -14
    // facing (0, 0, 1) gives 14.
    const float depth = glm::dot(glm::vec3(0.0f) - t.position(), t.forward());
    const glm::vec2 at = icon->screenRect().center();
    // Screen pixels count down from the top and the viewport counts up, hence the flip: y = 54 of
    // 1080 becomes 0.95. A depth of 0.5 or less, as when the camera faces away from the origin, is
    // replaced by 10.
    return cam->ViewportToWorldPoint(
        {at.x / screen.x, 1.0f - at.y / screen.y, depth > 0.5f ? depth : 10.0f},
        screen.x / screen.y);
  }
  // Without the overlay: the top right corner of the view, a little in front of the camera.
  if (cam) {
    const engine::Transform& t = cam->transform();
    return t.position() + t.forward() * 10.0f + t.up() * 4.0f + t.right() * 7.0f;
  }
  return glm::vec3(0.0f);
}

bool GameManager::CheckGemType() {
  return instance && instance->streakRules.SpecialGem();
}

// Bodies and trails change the same way; only their keys and fields differ.
struct GameManager::CatalogSlot {
  const char* chosenKey;
  const char* unlockedKey;
  // This and the next two members refer to the manager's own fields, so what ChangeItem assigns
  // through the slot lands there.
  int& chosen;
  int& current;
  catalog::UnlockList& unlocks;
};

template <typename Item>
int GameManager::ChangeItem(const std::vector<std::shared_ptr<Item>>& items, const Item& custom,
                            bool unlocking, CatalogSlot slot) {
  const int index = catalog::IndexOf(items, custom);
  auto& prefs = engine::Preferences::Instance();
  // The id is saved, not the index, because an index shifts whenever the price order of the
  // catalog changes.
  prefs.SetString(slot.chosenKey, custom.ID);
  slot.chosen = index;
  if (unlocking) {
    // The id is stored before the gems are taken; the caller checked the funds.
    prefs.SetString(slot.unlockedKey, slot.unlocks.Add(custom.ID));
    VerifyPurchase(custom.price);
  }
  // Set before ChangeBody or ChangeTrail rebuilds the preview, which looks its template up by this
  // index.
  slot.current = index;
  return index;
}

void GameManager::ChangeBody(const Skin& custom, bool unlocking) {
  ChangeItem(customBodies, custom, unlocking,
             {saved::kCustomBody.name, saved::kUnlockedBodies.name, customBody, currentBodyType,
              bodyUnlocks});
  // A new body rebuilds the preview with body and trail together, while ChangeTrail refreshes only
  // the trail.
  LoadCopterPreview();
}

void GameManager::ChangeTrail(const Trail& custom, bool unlocking) {
  ChangeItem(customTrails, custom, unlocking,
             {saved::kCustomTrail.name, saved::kUnlockedTrails.name, customTrail, currentTrailType,
              trailUnlocks});
  LoadTrailPreview();
}

// Returns false when the bank refuses the price, and then the gem display is left as it was.
bool GameManager::VerifyPurchase(int price) {
  if (!gemBank.Spend(price)) return false;
  if (uiManager) uiManager->setGems(gems, 0);
  return true;
}

namespace {
// The member pointer selects which prefab to take, Skin::skin or Trail::trail. An index outside
// the list gives null, so an empty catalog does not lead to a read past its end.
template <typename Item>
std::shared_ptr<engine::Prefab> TemplateAt(const std::vector<std::shared_ptr<Item>>& items,
                                           int index,
                                           std::shared_ptr<engine::Prefab> Item::*member) {
  if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
  return (*items[static_cast<size_t>(index)]).*member;
}
}  // namespace

void GameManager::LoadCopterPreview() {
  PreviewModel::ShowBody(scene(), previewPad,
                         TemplateAt(customBodies, currentBodyType, &Skin::skin),
                         TemplateAt(customTrails, currentTrailType, &Trail::trail),
                         {previewCopter, previewTrail, skinPreview});
}

// Passes no pad, unlike LoadCopterPreview, since the trail is shown with the preview objects
// already held.
void GameManager::LoadTrailPreview() {
  PreviewModel::ShowTrail(scene(), TemplateAt(customTrails, currentTrailType, &Trail::trail),
                          {previewCopter, previewTrail, skinPreview});
}

}  // namespace aerolune
