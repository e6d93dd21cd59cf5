// PlayerController: the helicopter. It integrates its own motion in
// normalised frames, lifts while the screen is held, tilts with its vertical
// speed, scores the rings it passes and explodes on the walls.
// Relies on GameManager, StageManager, its trigger relay and its skin.
#pragma once

#include <memory>

#include "engine/content/FieldsFwd.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/ITriggerListener.h"
#include "rules/PlayerState.h"

namespace engine {
class SphereCollider;
}

namespace aerolune {

class SkinBehaviour;

class PlayerController : public engine::Behaviour, public ITriggerListener {
 public:
  PlayerState playerState = PlayerState::Playing;
  float minAngle = -15.0f;
  float maxAngle = 15.0f;
  float minVerticalVelocity = -0.15f;
  float maxVerticalVelocity = 0.15f;
  float upForce = 0.0125f;
  engine::Ref<SkinBehaviour> skin;
  engine::Ref<engine::SphereCollider> col;
  float startTime = 0.0f;
  float lastTouchTime = 0.0f;

  float xVel() const { return xVel_; }
  float yVel() const { return yVel_; }

  void OnClick();
  void OnTrigger(engine::GameObject& obj, engine::Collider& collider) override;
  void CleanUpWreck();
  void LoadCustomizations(const std::shared_ptr<engine::Prefab>& skinTemplate,
                          const std::shared_ptr<engine::Prefab>& trailTemplate);
  engine::Routine Explode();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Describe(engine::Fields<PlayerController>& f);

 private:
  float xVel_ = 0.0f;
  float yVel_ = 0.0f;
};

}  // namespace aerolune
