// CameraManager: the follow camera.
// Relies on engine::Camera::main and GameManager.
#include "game/CameraManager.h"

#include "engine/content/Fields.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/GameManager.h"

namespace aerolune {

// Eases the main camera towards the target's position plus offset in each Update and lays a short,
// fading shake on top. follow_ holds the position without the shake, so the shake never feeds back
// into the following. setTarget jumps straight to the goal and ends a running shake.
void CameraManager::Awake() {
  if (GameManager::instance) GameManager::instance->Register(*this);
}

void CameraManager::Start() {
  mainCamera = engine::Camera::main(scene());
}

void CameraManager::setTarget(engine::GameObject* newTarget) {
  target = newTarget;
  if (!mainCamera) mainCamera = engine::Camera::main(scene());
  shakeTime_ = -1.0f;
  if (newTarget && mainCamera) {
    follow_ = newTarget->transform().position() + offset;
    mainCamera->transform().SetPosition(follow_);
  }
}

void CameraManager::Shake() {
  shakeTime_ = 0.0f;
}

glm::vec3 CameraManager::ShakeOffset(float t) const {
  if (t < 0.0f || t >= shakeSeconds || shakeSeconds <= 0.0f) return glm::vec3(0.0f);
  // Two unrelated frequencies under a fading envelope: a jolt, not a wobble.
  const float fade = 1.0f - t / shakeSeconds;
  // Squaring the fade makes the shake die away quickly: halfway through, an amplitude of 0.3 is
  // down to 0.075.
  const float a = shakeAmplitude * fade * fade;
  return {a * std::sin(t * 71.0f), a * std::sin(t * 97.0f + 1.3f), 0.0f};
}

void CameraManager::Update() {
  if (!target || !mainCamera) return;
  // At 60 frames a second k is 0.25, a quarter of the remaining gap; the clamp keeps a frame
  // longer than 1/15 second from overshooting.
  const float k = std::clamp(30.0f * engine::Time::deltaTime() * 0.5f, 0.0f, 1.0f);
  engine::Transform& cam = mainCamera->transform();
  // Outside a shake the camera's real position is the start, so a move made elsewhere is kept.
  // During one it would include the last displacement, so follow_ is carried over instead.
  if (shakeTime_ < 0.0f) follow_ = cam.position();
  const glm::vec3 goal = target->transform().position() + offset;
  follow_ += (goal - follow_) * k;
  glm::vec3 shake(0.0f);
  if (shakeTime_ >= 0.0f) {
    shakeTime_ += engine::Time::deltaTime();
    shake = ShakeOffset(shakeTime_);
    // ShakeOffset has already returned zero here, so the last frame leaves the camera exactly on
    // follow_.
    if (shakeTime_ >= shakeSeconds) shakeTime_ = -1.0f;
  }
  cam.SetPosition(follow_ + shake);
}

void CameraManager::Describe(engine::Fields<CameraManager>& f) {
  f.value("offset", &CameraManager::offset)
      .value("shakeSeconds", &CameraManager::shakeSeconds)
      .value("shakeAmplitude", &CameraManager::shakeAmplitude);
}

}  // namespace aerolune
