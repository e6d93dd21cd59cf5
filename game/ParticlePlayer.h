// ParticlePlayer: plays a one-shot particle effect and removes its object once
// the last particle has died. Relies on engine::ParticleSystem on the same object.
#pragma once

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

namespace aerolune {

class ParticlePlayer : public engine::Behaviour {
 public:
  engine::ParticleSystem* GetParticles() const { return particles_.Get(); }
  void Play() {
    if (particles_) particles_->Play();
    begin_ = true;
  }

  void Awake() override { particles_ = GetComponent<engine::ParticleSystem>(); }
  void Update() override {
    if (begin_ && (!particles_ || particles_->isStopped())) scene().Destroy(gameObject());
  }

  static void Describe(engine::Fields<ParticlePlayer>&) {}

 private:
  bool begin_ = false;
  engine::Ref<engine::ParticleSystem> particles_;
};

}  // namespace aerolune
