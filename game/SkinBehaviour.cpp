// SkinBehaviour: rotors, trail hosting and the break-up at death.
// Relies on the physics components and GameManager's bouncy material.
#include "game/SkinBehaviour.h"

#include "engine/content/Fields.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"

namespace aerolune {

// Prepares the body once at creation, turns its rotors on each OnUpdate and lets its pieces fall
// at death. OnCreate gives every piece that has a collider a rigidbody and holds it still; OnDeath
// later walks those same rigidbodies and reverses the settings. SpawnTrail keeps the trail it
// makes, so that OnDeath can pass the crash on to it.
void SkinBehaviour::Awake() {
  OnCreate();
}

void SkinBehaviour::OnCreate() {
  // The loose pieces ride along, inert, until the crash sets them free.
  for (engine::Collider* c : gameObject().GetComponentsInChildren<engine::Collider>()) {
    engine::GameObject& piece = c->gameObject();
    auto* rb = piece.GetComponent<engine::Rigidbody>();
    // A piece with two colliders comes round twice; the second time it finds the body added by the
    // first.
    if (!rb) rb = &piece.AddComponent<engine::Rigidbody>();
    rb->useGravity = false;
    rb->isKinematic = true;
    c->SetEnabled(false);
    if (GameManager::instance) c->material = GameManager::instance->bounce;
  }
  if (engine::Transform* b = transform().Find(BODY)) body = b->gameObject();
  for (SpinBehaviour* s : gameObject().GetComponentsInChildren<SpinBehaviour>())
    spinners.emplace_back(s);
}

void SkinBehaviour::OnUpdate() {
  const float factor = rotationSpeedCurve.Evaluate(5.0f * transform().rotation().z);
  // Scaled by frame time, so the rotors turn equally fast at any frame rate: a factor of 1 gives
  // 1500 degrees a second, or 25 in a frame of 1/60 s.
  const float speed = factor * 1500.0f * engine::Time::deltaTime();
  for (auto& s : spinners)
    if (s) s->Spin(speed);
}

engine::Ref<engine::Transform> SkinBehaviour::SpawnTrail(
    const std::shared_ptr<engine::Prefab>& trailTemplate) {
  engine::Transform* handle = transform().Find(TRAIL_HANDLE);
  if (!trailTemplate || !handle) return nullptr;
  engine::GameObject& made = scene().Instantiate(trailTemplate->root(), handle);
  trail = made.GetComponent<TrailBehaviour>();
  // Puts the trail exactly on the handle, whatever offset its template carries.
  made.transform().SetLocalPosition({0, 0, 0});
  return made.transform();
}

void SkinBehaviour::OnDeath(PlayerController& controller) {
  // The pieces keep the helicopter's course, with no speed in depth: an xVel of 0.1 becomes 2.
  const glm::vec3 velocity = glm::vec3(controller.xVel(), controller.yVel(), 0.0f) * 20.0f;
  for (engine::Rigidbody* rb : gameObject().GetComponentsInChildren<engine::Rigidbody>()) {
    if (auto* c = rb->gameObject().GetComponent<engine::Collider>()) c->SetEnabled(true);
    rb->useGravity = true;
    rb->isKinematic = false;
    rb->SetVelocity(velocity);
  }
  if (trail) trail->OnDeath();
}

void SkinBehaviour::OnDestroy() {
  if (deathParticles) scene().Destroy(deathParticles->gameObject());
}

void SkinBehaviour::Describe(engine::Fields<SkinBehaviour>& f) {
  DescribeSkin(f);
}

}  // namespace aerolune
