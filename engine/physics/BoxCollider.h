// BoxCollider: an oriented box collider sized along the object's local axes.
// Relies on Collider and Bullet's box shape.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  // Full edge lengths in local units; negative sizes are content errors.
  glm::vec3 size{1.0f};

  static void Describe(Fields<BoxCollider>& f);

  glm::vec3 WorldExtents(glm::vec3 lossyScale) const override;
  std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 worldExtents) const override;
};

}  // namespace engine
