// GameManager: the one shared hub of a run: score, streaks, the gem bank, the
// colour cycle, start, game over, revive and restart, the catalog state and
// the preview. The rule classes hold the gem bank, the streaks and the unlock
// lists, shown here under their own field names; other components read its
// state and change it through named operations. The screens are reached
// through IUIManager and the backdrop hears the stage colour by a signal.
// Relies on the stage, player, camera and preview components, the preference
// store and the Android bridge.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/FieldsFwd.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/math/Curve.h"
#include "engine/math/Gradient.h"
#include "rules/CatalogRules.h"
#include "rules/GemBank.h"
#include "rules/Skin.h"
#include "rules/StreakRules.h"
#include "rules/Trail.h"
#include "rules/WordBank.h"

namespace engine {
class Material;
class PhysicMaterial;
class RenderTexture;
}  // namespace engine

namespace aerolune {

class CameraManager;
class StageManager;
class PlayerController;
class SkinBehaviour;
class IUIManager;

class GameManager : public engine::Behaviour {
 public:
  static inline engine::Ref<GameManager> instance;

  // Set by the components themselves when they are created.
  engine::Ref<CameraManager> cameraManager;
  engine::Ref<StageManager> stageManager;
  engine::Ref<IUIManager> uiManager;
  engine::Ref<PlayerController> playerController;

  // Designer values.
  float timeScale = 1.0f;
  float gravity = 0.009f;
  float minSpeed = 0.05f;
  engine::Curve speedCurve;
  std::vector<WordBank> wordVault;
  engine::Gradient colours;
  float debugStart = 0.0f;

  // Loaded at creation.
  std::shared_ptr<engine::Prefab> playerObject;
  std::shared_ptr<engine::Material> lightPiece;
  std::shared_ptr<engine::Material> darkPiece;
  std::shared_ptr<engine::PhysicMaterial> bounce;
  std::shared_ptr<engine::RenderTexture> preview;
  engine::Ref<engine::Transform> previewPad;

  // The rules that own part of the state; the fields below show it under the names the
  // other components read.
  GemBank gemBank;
  StreakRules streakRules;
  catalog::UnlockList bodyUnlocks;
  catalog::UnlockList trailUnlocks;

  // Run state.
  int score = 0;
  int highscore = 0;
  int& gems = gemBank.gems;
  bool playing = false;
  int& streak = streakRules.streak;
  int& specialStreak = streakRules.specialStreak;
  float startTime = 0.0f;
  glm::vec3 playerDeathPos{0.0f};
  engine::Ref<PlayerController> cleanup;
  float currentHue = 0.0f;
  std::chrono::system_clock::time_point timeStampInterstitial;
  int code = 0;
  // The x of the hoop whose contact is being scored, set only while that pass is counted:
  // the screens hold its praise and score jump until the helicopter crosses this plane.
  std::optional<float> passPlaneX;

  // The seed the game's random source restarts from when a run starts (the process's seed for
  // the first run, then one derived from it and the run's number), so a run does not depend on
  // how long the menu or the runs before it drew; and how many runs this process has started.
  uint64_t runSeed = 0;
  int runsStarted = 0;

  // A run's moments, for what follows runs from outside (the leaderboard's submissions):
  // started (set up), over (the game-over screen), revived (the run goes on), restarted (it
  // is over for good).
  engine::Signal<> runStarted;
  engine::Signal<> runOver;
  engine::Signal<> runRevived;
  engine::Signal<> runRestarted;

  // Ring outcomes over the whole process, for the run summary.
  int centrePasses = 0;
  int outerPasses = 0;
  int missedRings = 0;

  // Catalog state.
  std::vector<std::shared_ptr<Skin>> customBodies;
  std::vector<std::shared_ptr<Trail>> customTrails;
  std::vector<std::string>& unlockedBodies = bodyUnlocks.ids;
  std::vector<std::string>& unlockedTrails = trailUnlocks.ids;
  int customBody = -1;
  int customTrail = -1;
  int currentBodyType = 0;
  int currentTrailType = 0;
  engine::Ref<engine::Transform> previewCopter;
  engine::Ref<engine::Transform> previewTrail;
  engine::Ref<SkinBehaviour> skinPreview;

  // The corridor's light colour at every step of the colour cycle, after the pieces, the camera
  // and the fog have taken it: the backdrop above the run subscribes.
  engine::Signal<const engine::Color&> stageColourChanged;

  // Commands.
  void StartGame();
  void GameOver();
  void Revive();
  void RestartGame();
  void AddToScore(int points);
  void AddToScore();
  void CancelStreak();
  void AddToBank(int amount);
  engine::GameObject* LoadHelicopter();
  void BlendStage();
  void GoogleAccountSignedIn();

  // What other components change here, each by name.
  // The links: each component sets its own when it is created and drops it
  // when it goes (only while it is still the one linked).
  void Register(CameraManager& camera);
  void Register(StageManager& stage);
  void Register(IUIManager& ui);
  void Register(PlayerController& player);
  void Unregister(const StageManager& stage);
  void Unregister(const IUIManager& ui);
  void Unregister(const PlayerController& player);
  // The hidden gem grant's counter (`code`): a mute toggle on the main menu,
  // crediting the grant when it completes the sequence (returned true), and an
  // opening of the customize screen from the main menu.
  bool CountMuteToggle();
  void CountCustomizeOpened();
  // The interstitial pacing stamp, moved on by the ad side after a shown interstitial.
  void SetInterstitialStamp(std::chrono::system_clock::time_point stamp);
  // The main menu's start-time field: a run begins as if `minutes` had been played.
  void SetStartTimeOffset(float minutes);
  // Where the helicopter crashed, for a revive.
  void RecordDeathPosition(glm::vec3 position);
  // A ring passed by without a pass, for the run summary.
  void CountMissedRing();

  // Queries.
  float GetSpeed(float position) const { return speedCurve.Evaluate(position); }
  float GetSpeed() const { return minSpeed; }
  static bool CheckGemType();

  // Catalog operations.
  void ChangeBody(const Skin& custom, bool unlocking);
  void ChangeTrail(const Trail& custom, bool unlocking);
  bool CheckFunds(int price) const { return gemBank.CanAfford(price); }
  bool VerifyPurchase(int price);
  using Comparator = catalog::Comparator;

  // Where a collected gem flies: the world position of the on-screen gem counter.
  glm::vec3 GemIconPosition() const;

  // Preview operations.
  void LoadCopterPreview();
  void LoadTrailPreview();

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  static void Describe(engine::Fields<GameManager>& f);

  // Every resource path the manager loads, for content checks.
  static constexpr const char* kPlayerPath = "Prefabs/Player/HelicopterBase";
  static constexpr const char* kLightPiecePath = "Materials/Stage/GreenFade";
  static constexpr const char* kDarkPiecePath = "Materials/Stage/DarkGreenFade";
  static constexpr const char* kBouncePath = "Materials/Bounce";
  static constexpr const char* kPreviewPath = "RenderTextures/PreviewRender";

 private:
  // The process's seed, as the game's random source had it when this manager was created.
  uint64_t sessionSeed_ = 0;
  engine::Routine Blending();
  // Takes score as the best and stores it when it is above the best.
  void RaiseHighscore();
  // The remote configuration's initial delay, or its built-in value without a service hub.
  float InterstitialInitialDelay() const;
  void LoadCatalog();
  struct CatalogSlot;
  template <typename Item>
  int ChangeItem(const std::vector<std::shared_ptr<Item>>& items, const Item& custom,
                 bool unlocking, CatalogSlot slot);
  void ResolveChosenItems();

  std::string& unlockedBodiesStr = bodyUnlocks.text;
  std::string& unlockedTrailsStr = trailUnlocks.text;
};

}  // namespace aerolune
