// The directional light's fields and lookup.
// Relies on Transform and Scene.
#include "engine/render/Light.h"

#include "engine/content/Fields.h"
#include "engine/core/Scene.h"

namespace engine {

void Light::Describe(Fields<Light>& f) {
  f.value("color", &Light::color).value("intensity", &Light::intensity);
}

glm::vec3 Light::direction() const {
  return glm::normalize(transform().forward());
}

Light* Light::Find(const Scene& scene) {
  for (Light* l : scene.FindObjectsOfType<Light>())
    if (l->isActiveAndEnabled()) return l;
  return nullptr;
}

}  // namespace engine
