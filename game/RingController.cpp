// RingController: ring scoring, its pool hooks and its spin.
// Relies on the physics colliders and GameManager for the helicopter's position.
#include "game/RingController.h"

#include "engine/content/Fields.h"

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"

namespace aerolune {

void RingController::Describe(engine::Fields<RingController>& f) {
  f.value("outerPoints", &RingController::outerPoints)
      .value("centerPoints", &RingController::centerPoints)
      .ref("topCollider", &RingController::topCollider)
      .ref("middleCollider", &RingController::middleCollider)
      .ref("bottomCollider", &RingController::bottomCollider)
      .ref("outerRingObject", &RingController::outerRingObject);
}

void RingController::OnRemoveFromPool() {
  SetAllColliders(true);
  StopAllRoutines();
  if (outerRingObject) outerRingObject->transform().SetLocalEulerAngles({0, 0, 0});
  transform().SetEulerAngles({0, 90, 0});
  gameObject().SetActive(true);
  collided = false;
}

void RingController::OnAddToPool() {
  StopAllRoutines();
  gameObject().SetActive(false);
  // A gem still hanging here was never collected: it goes back with its ring, or it would
  // stay behind in the corridor, spinning, for the rest of the run.
  if (GemController* g = gem.Get(); g && g->gameObject().activeSelf()) g->ReturnToPool();
  gem = nullptr;
  if (outerRingObject) {
    outerRingObject->SetActive(true);
    outerRingObject->transform().SetLocalEulerAngles({0, 0, 0});
  }
}

void RingController::Update() {
  GameManager* gm = GameManager::instance.Get();
  if (!gm || !gm->playerController) return;
  const float playerX = std::ceil(gm->playerController->transform().position().x);
  if (transform().position().x < playerX - 4.0f) {
    if (auto shared = pool.lock()) shared->Add(*this);
  }
}

int RingController::OnCollision(engine::Collider& col) {
  if (collided) return 0;
  collided = true;
  if (&col == middleCollider.Get()) {
    StartRoutine("SpinRing", SpinRing());
    // Collected, the gem no longer hangs here: it flies on, and returns itself, after the ring.
    if (GemController* g = gem.Get()) g->OnConsume();
    gem = nullptr;
    SetAllColliders(false);
    return centerPoints;
  }
  if (outerRingObject) outerRingObject->SetActive(false);
  SetAllColliders(false);
  return outerPoints;
}

void RingController::SetAllColliders(bool value) {
  for (auto* c : {topCollider.Get(), middleCollider.Get(), bottomCollider.Get()})
    if (c) c->SetEnabled(value);
}

engine::Routine RingController::SpinRing() {
  for (;;) {
    if (outerRingObject) outerRingObject->transform().Rotate({0, 10, 0});
    co_await engine::Wait(0.00002f);
  }
}

}  // namespace aerolune
