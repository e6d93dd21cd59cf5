// GemController: a gem hanging in a ring during a streak; collected, it flies
// to the on-screen gem counter, shrinking, and returns to its pool.
// Relies on its renderer's own material and on the screen manager's gem icon.
#pragma once

#include <memory>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "game/IPoolable.h"
#include "game/Pool.h"

namespace aerolune {

class GemController : public engine::Behaviour, public IPoolable {
 public:
  std::weak_ptr<Pool<GemController>> pool;

  void SetPool(std::weak_ptr<Pool<GemController>> p) { pool = std::move(p); }
  void OnRemoveFromPool() override;
  void OnAddToPool() override;
  void OnConsume();
  // A consumed gem is parented to the main camera and stays there once pooled: the camera
  // keeps room for `gems` more children than it has, asked while gems are handed out, so
  // that a centre pass never grows its child list.
  static void MakeRoomUnderCamera(engine::Scene& scene, int gems);
  engine::Routine MoveToUI();
  // Back to its pool, wherever it is.
  void ReturnToPool();

  void Update() override;

  static void Describe(engine::Fields<GemController>&) {}

  static constexpr float kSpecialColor[3] = {0.776f, 0.2f, 1.0f};
  static constexpr float kNormalColor[3] = {0.0f, 0.9607843f, 0.9607843f};
};

}  // namespace aerolune
