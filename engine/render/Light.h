// Light: the scene's directional light, shining along its object's +z. The
// renderer uses the first active one; ambient light comes from RenderSettings.
// Relies on Component and Color.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

template <typename T>
class Fields;
class Scene;

class Light : public Behaviour {
 public:
  Color color = Color::White();
  float intensity = 1.0f;

  static void Describe(Fields<Light>& f);

  // The direction the light travels in world space.
  glm::vec3 direction() const;
  // The first active, enabled light, or null.
  static Light* Find(const Scene& scene);
};

}  // namespace engine
