// ParticleTrail: a trail made of particle systems, stopped at death, paused
// and replayed by the preview. Relies on engine::ParticleSystem.
#pragma once

#include <vector>

#include "engine/content/FieldsFwd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/ParticleSystem.h"
#include "game/TrailBehaviour.h"

namespace aerolune {

class ParticleTrail : public TrailBehaviour {
 public:
  void Awake() override {
    for (auto* p : gameObject().GetComponentsInChildren<engine::ParticleSystem>())
      particles_.emplace_back(p);
  }
  void OnDeath() override {
    ForEach([](engine::ParticleSystem& p) { p.Stop(); });
  }
  void OnPause() override {
    ForEach([](engine::ParticleSystem& p) { p.Pause(); });
  }
  void OnPlay() override {
    ForEach([](engine::ParticleSystem& p) { p.Play(); });
  }

  static void Describe(engine::Fields<ParticleTrail>&) {}

 private:
  template <typename F>
  void ForEach(F f) {
    for (auto& p : particles_)
      if (p) f(*p);
  }
  std::vector<engine::Ref<engine::ParticleSystem>> particles_;
};

}  // namespace aerolune
