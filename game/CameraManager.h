// CameraManager: keeps the main camera at an offset from the helicopter,
// jumping there on a new target and lagging behind it afterwards, and shaking
// briefly when the helicopter crashes.
// Relies on the renderer's main camera and GameManager for registration.
#pragma once

#include <glm/glm.hpp>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace aerolune {

class CameraManager : public engine::Behaviour {
 public:
  glm::vec3 offset{3.0f, 0.0f, -14.0f};
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::GameObject> target;
  // The crash's shake: how long it lasts and how far (world units) it throws the view at first.
  float shakeSeconds = 0.35f;
  float shakeAmplitude = 0.3f;

  void setTarget(engine::GameObject* newTarget);
  // Starts the crash's shake; a fixed pattern, so a replayed run draws nothing extra at random.
  void Shake();
  // The shake's displacement `t` seconds after it began; zero once it is over.
  glm::vec3 ShakeOffset(float t) const;

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Describe(engine::Fields<CameraManager>& f);

 private:
  glm::vec3 follow_{0.0f};   // where the camera would be without the shake
  float shakeTime_ = -1.0f;  // seconds into the shake, below 0 when none runs
};

}  // namespace aerolune
