// Collider: joining and leaving the scene's world as it is enabled and disabled.
// Relies on PhysicsWorld.
#include "engine/physics/Collider.h"

#include "engine/content/Fields.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
  const PhysicsWorld* world = PhysicsWorld::Of(scene());
  return world ? world->BodyOf(*this) : nullptr;
}

void Collider::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(scene())) world->Add(*this);
}

void Collider::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(scene())) world->Remove(*this);
}

}  // namespace engine
