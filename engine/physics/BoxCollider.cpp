// BoxCollider: world half extents and the Bullet box.
// Relies on Bullet's btBoxShape.
#include "engine/physics/BoxCollider.h"

#include "engine/content/Fields.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace engine {

glm::vec3 BoxCollider::WorldExtents(glm::vec3 lossyScale) const {
  return glm::abs(size * lossyScale) * 0.5f;
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(glm::vec3 e) const {
  auto box = std::make_unique<btBoxShape>(btVector3(e.x, e.y, e.z));
  // Bullet rounds box edges by the margin; keep it small so a trigger touched
  // at an edge or corner begins where the box really is.
  const float smallest = std::min({e.x, e.y, e.z});
  box->setMargin(std::clamp(smallest * 0.1f, 1e-4f, 0.01f));
  return box;
}

void BoxCollider::Describe(Fields<BoxCollider>& f) {
  DescribeCollider(f);
  f.value("size", &BoxCollider::size);
}

}  // namespace engine
