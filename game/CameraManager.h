// CameraManager: keeps the main camera at an offset from the helicopter,
// jumping there on a new target and lagging behind it afterwards.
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

  void setTarget(engine::GameObject* newTarget);

  void Awake() override;
  void Start() override;
  void Update() override;

  static void Describe(engine::Fields<CameraManager>& f);
};

}  // namespace aerolune
