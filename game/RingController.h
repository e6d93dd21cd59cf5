// RingController: a ring hung in the corridor. A pass through its centre
// scores its centre value, spins it and sends its gem flying; a graze of its
// outer parts scores the small outer value and hides the outer ring.
// Relies on its three trigger colliders and the shared ring pool.
#pragma once

#include <memory>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/GemController.h"
#include "game/IPoolable.h"
#include "game/Pool.h"

namespace engine {
class Collider;
}

namespace aerolune {

class RingController : public engine::Behaviour, public IPoolable {
 public:
  int outerPoints = 1;
  int centerPoints = 5;
  engine::Ref<engine::Collider> topCollider;
  engine::Ref<engine::Collider> middleCollider;
  engine::Ref<engine::Collider> bottomCollider;
  engine::Ref<engine::GameObject> outerRingObject;
  // The ring pool every ring returns itself to.
  static inline std::weak_ptr<Pool<RingController>> pool;
  engine::Ref<GemController> gem;
  bool collided = false;

  static void SetPool(std::weak_ptr<Pool<RingController>> shared) { pool = std::move(shared); }
  void OnRemoveFromPool() override;
  void OnAddToPool() override;
  int OnCollision(engine::Collider& col);
  void SetAllColliders(bool value);
  engine::Routine SpinRing();

  void Update() override;

  static void Describe(engine::Fields<RingController>& f);
};

}  // namespace aerolune
