// SphereCollider: world radius and the Bullet sphere.
// Relies on Bullet's btSphereShape.
#include "engine/physics/SphereCollider.h"

#include "engine/content/Fields.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

glm::vec3 SphereCollider::WorldExtents(glm::vec3 s) const {
  const float r = std::abs(radius) * std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
  return glm::vec3(r);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(glm::vec3 e) const {
  return std::make_unique<btSphereShape>(e.x);
}

void SphereCollider::Describe(Fields<SphereCollider>& f) {
  DescribeCollider(f);
  f.value("radius", &SphereCollider::radius);
}

}  // namespace engine
