// GemController: gem colours, spin and the flight to the counter.
// Relies on GameManager, the main camera and the renderer.
#include "game/GemController.h"

#include "engine/content/Fields.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameManager.h"

namespace aerolune {

// Carries a gem from its pool to the on-screen counter and back. Taking it out shows, detaches and
// tints it, and Update keeps it spinning. OnConsume hangs it on the main camera and starts
// MoveToUI, which ends by handing it back to the pool, where size and rotation are reset.
void GemController::OnRemoveFromPool() {
  gameObject().SetActive(true);
  transform().SetParent(nullptr, true);
  const float* c = GameManager::CheckGemType() ? kSpecialColor : kNormalColor;
  if (auto* renderer = gameObject().GetComponentInChildren<engine::MeshRenderer>(true))
    renderer->material().SetColor(engine::Color(c[0], c[1], c[2], 1.0f));
}

void GemController::OnAddToPool() {
  gameObject().SetActive(false);
  // The flight shrinks the gem to zero or below, so its full size is put back for the next use.
  transform().SetLocalScale(glm::vec3(1.2f));
  transform().SetEulerAngles({0, 90, 0});
}

void GemController::Update() {
  transform().SetLocalEulerAngles(transform().localEulerAngles() + glm::vec3(0, -3, 0));
}

void GemController::ReturnToPool() {
  if (auto shared = pool.lock()) shared->Add(*this);
}

void GemController::OnConsume() {
  if (engine::Camera* cam = engine::Camera::main(scene()))
    transform().SetParent(&cam->transform(), true);
  if (gameObject().activeInHierarchy())
    StartRoutine("MoveToUI", MoveToUI());
  else
    ReturnToPool();
}

void GemController::MakeRoomUnderCamera(engine::Scene& scene, int gems) {
  if (engine::Camera* cam = engine::Camera::main(scene))
    cam->transform().ReserveChildren(cam->transform().childCount() + gems);
}

engine::Routine GemController::MoveToUI() {
  for (;;) {
    // Size, not arrival, ends the flight: from 1.2, 35 steps of 0.035 bring the scale below zero,
    // so the gem covers at most 35 * 0.25 = 8.75 units.
    if (transform().localScale().x <= 0.0f) {
      ReturnToPool();
      co_return;
    }
    glm::vec3 target = transform().position();
    if (GameManager::instance) target = GameManager::instance->GemIconPosition();
    const glm::vec3 pos = transform().position();
    const glm::vec3 delta = target - pos;
    const float len = glm::length(delta);
    // The snap within 0.25 prevents overshoot and a division by zero when the gem is already at
    // its target, as it is without a GameManager.
    transform().SetPosition(len <= 0.25f ? target : pos + delta / len * 0.25f);
    transform().SetLocalScale(transform().localScale() - glm::vec3(0.035f));
    co_await engine::Wait(0.00002f);
  }
}

}  // namespace aerolune
