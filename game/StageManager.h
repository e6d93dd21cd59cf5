// StageManager: builds the endless corridor of light and dark columns ahead
// of the helicopter and removes it behind, hangs rings (and gems during a
// streak), drives the time score and breaks the streak on a missed ring.
// Relies on GameManager, the ring and gem pools and the piece templates.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/content/FieldsFwd.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "game/GemController.h"
#include "game/Pool.h"
#include "game/RingController.h"

namespace aerolune {

class StageManager : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> stageObject;
  int generationDistance = 40;
  int currentX = 0;
  float currentHeight = 0.0f;
  float currentMove = 0.0f;
  std::shared_ptr<engine::Prefab> stagePiece;
  std::shared_ptr<engine::Prefab> stagePieceDark;
  std::deque<engine::Ref<engine::GameObject>> pieces;
  std::shared_ptr<Pool<RingController>> rings;
  std::shared_ptr<Pool<GemController>> gems;
  engine::Ref<RingController> activeRing;
  float dir = 0.0f;
  float distance = 0.0f;
  float holdY = 0.0f;
  float dirOld = 0.0f;
  float chance = 100.0f;
  float maxChange = 1.4f;
  float startTime = 0.0f;
  engine::Curve steepness;
  engine::Curve gapMax;
  engine::Curve gapMin;
  int index = 0;
  int dirAge = 0;
  bool ringDebug = false;

  void StartGame();
  void GameOver() {}
  void RestartGame();

  float GetSteepness() const { return steepness.Evaluate(GetPlayTime()); }
  float GetPlayTime() const { return GetPlayTimeSeconds() / 60.0f; }
  float GetPlayTimeSeconds() const;

  void GeneratePieces();

  // One generation pass's curve values, taken once per frame.
  struct Pass {
    float minutes = 0, b = 0, c = 0, e = 0, f = 0;
  };
  // What one column is to be: its place, centre height, gap and ring, with the
  // generator's state advanced past it (the random draws in their fixed order).
  struct Column {
    int x = 0;
    float height = 0, space = 0;
    bool ring = false;
    float ringY = 0;
  };
  Pass BeginPass(float minutes);
  Column NextColumn(const Pass& pass);
  void DeletePieces();
  engine::GameObject* GenerateAtPosition(int xpos, float height, float space);
  RingController* GenerateRing(int xpos, float height);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Describe(engine::Fields<StageManager>& f);

 private:
  float PlayerX() const;
  // The curve values of this pass, for GenerateRing's tilt.
  float passSteepness_ = 0.0f;
  // Every ring handed out and not yet settled: it leaves once it counts or is missed. Rings
  // sit about fifteen columns apart and the corridor is built far ahead, so the newest ring
  // alone (activeRing) is always well ahead of the helicopter and could never be missed.
  std::vector<engine::Ref<RingController>> watchedRings_;
  void WatchRings(int helicopterColumn);
};

}  // namespace aerolune
