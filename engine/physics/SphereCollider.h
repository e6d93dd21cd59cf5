// SphereCollider: a sphere collider; a non-uniform scale uses its largest axis.
// Relies on Collider and Bullet's sphere shape.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  // In local units; a negative radius is a content error.
  float radius = 0.5f;

  static void Describe(Fields<SphereCollider>& f);

  glm::vec3 WorldExtents(glm::vec3 lossyScale) const override;
  std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 worldExtents) const override;
};

}  // namespace engine
