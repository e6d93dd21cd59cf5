// CameraManager: the follow camera.
// Relies on engine::Camera::main and GameManager.
#include "game/CameraManager.h"

#include "engine/content/Fields.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/GameManager.h"

namespace aerolune {

void CameraManager::Awake() {
  if (GameManager::instance) GameManager::instance->Register(*this);
}

void CameraManager::Start() {
  mainCamera = engine::Camera::main(scene());
}

void CameraManager::setTarget(engine::GameObject* newTarget) {
  target = newTarget;
  if (!mainCamera) mainCamera = engine::Camera::main(scene());
  if (newTarget && mainCamera)
    mainCamera->transform().SetPosition(newTarget->transform().position() + offset);
}

void CameraManager::Update() {
  if (!target || !mainCamera) return;
  const float k = std::clamp(30.0f * engine::Time::deltaTime() * 0.5f, 0.0f, 1.0f);
  engine::Transform& cam = mainCamera->transform();
  const glm::vec3 goal = target->transform().position() + offset;
  cam.SetPosition(cam.position() + (goal - cam.position()) * k);
}

void CameraManager::Describe(engine::Fields<CameraManager>& f) {
  f.value("offset", &CameraManager::offset);
}

}  // namespace aerolune
