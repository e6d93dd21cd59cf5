// PreviewLoop: the stage's travel and its wrap back home.
// Relies on GameManager, TrailBehaviour and Time.
#include "game/PreviewLoop.h"

#include "engine/content/Fields.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/GameManager.h"

namespace aerolune {

void PreviewLoop::Start() {
  if (GameManager::instance) speed = GameManager::instance->speedCurve.Evaluate(1.0f);
}

void PreviewLoop::Update() {
  GameManager* gm = GameManager::instance.Get();
  if (!trail && gm && gm->previewTrail)
    trail = gm->previewTrail->gameObject().GetComponent<TrailBehaviour>();
  if (transform().position().x > kWrapX) {
    // Paused over the jump, so no particle is stretched across 300 units.
    if (trail) trail->OnPause();
    transform().SetPosition({0.0f, 0.0f, kHomeZ});
    if (trail) trail->OnPlay();
  }
  transform().Translate({speed * engine::Time::deltaTime() * kFramesPerSecond, 0.0f, 0.0f},
                        engine::Space::World);
}

void PreviewLoop::Describe(engine::Fields<PreviewLoop>& f) {
  f.value("speed", &PreviewLoop::speed);
}

}  // namespace aerolune
