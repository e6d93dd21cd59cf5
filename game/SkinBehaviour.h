// SkinBehaviour: the base of every helicopter body: spins the rotors, hosts
// the trail and breaks the body into physics pieces at death.
// Relies on the physics components, SpinBehaviour and TrailBehaviour.
#pragma once

#include <memory>
#include <vector>

#include "engine/content/FieldsFwd.h"
#include "engine/content/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Curve.h"
#include "game/ParticlePlayer.h"
#include "game/SpinBehaviour.h"
#include "game/TrailBehaviour.h"

namespace aerolune {

class PlayerController;

class SkinBehaviour : public engine::Behaviour {
 public:
  engine::Curve rotationSpeedCurve;
  static constexpr const char* TRAIL_HANDLE = "TrailHandle";
  static constexpr const char* BODY = "Body";

  engine::Ref<engine::Transform> SpawnTrail(const std::shared_ptr<engine::Prefab>& trailTemplate);
  virtual void OnUpdate();
  virtual void OnDeath(PlayerController& controller);

  void Awake() final;
  void OnDestroy() final;

  static void Describe(engine::Fields<SkinBehaviour>& f);
  // The base's fields, for the field lists of derived bodies.
  template <typename T>
  static void DescribeSkin(engine::Fields<T>& f) {
    f.value("rotationSpeedCurve", &T::rotationSpeedCurve);
  }

 protected:
  // The creation step; a derived body extends it after calling the base.
  virtual void OnCreate();

  engine::Ref<engine::GameObject> body;
  engine::Ref<TrailBehaviour> trail;
  engine::Ref<ParticlePlayer> deathParticles;

 private:
  std::vector<engine::Ref<SpinBehaviour>> spinners;
};

}  // namespace aerolune
