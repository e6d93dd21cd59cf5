// The physics module's start-up calls: component types and asset loaders.
// Relies on the content module's registries.
#pragma once

namespace engine {

// BoxCollider, SphereCollider and Rigidbody; negative collider sizes fail to load.
void RegisterPhysicsComponents();
// PhysicMaterial from "<path>.physics.json".
void RegisterPhysicsLoaders();

}  // namespace engine
