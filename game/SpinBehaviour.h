// SpinBehaviour: turns one rotor about its local axes.
// Relies on the object's Transform.
#pragma once

#include <glm/glm.hpp>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace aerolune {

class SpinBehaviour : public engine::Behaviour {
 public:
  // Degrees about local x, y and z per unit of speed.
  glm::vec3 direction{0.0f, 1.0f, 0.0f};

  void Spin(float speed) { transform().Rotate(direction * speed); }

  static void Describe(engine::Fields<SpinBehaviour>& f);
};

}  // namespace aerolune
