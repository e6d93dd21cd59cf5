// Collider: a game object's shape for the physics world, solid or a trigger.
// Relies on the engine core and the scene's PhysicsWorld, which it joins while enabled.
#pragma once

#include <glm/glm.hpp>

#include <memory>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"
#include "engine/physics/PhysicMaterial.h"

class btCollisionShape;

namespace engine {

class Rigidbody;

class Collider : public Behaviour {
 public:
  // A trigger reports OnTriggerEnter instead of stopping what touches it.
  bool isTrigger = false;
  // The shape's centre in the object's local space (so the object's scale moves it too).
  glm::vec3 center{0.0f};
  // Null means the default surface: no bounce, friction 0.6.
  std::shared_ptr<PhysicMaterial> material;

  // The body the collider moves with: a Rigidbody on its object or the nearest
  // ancestor, or null for a static collider. Only known while in the world.
  Rigidbody* attachedRigidbody() const;

  // The shape's size in world units under the object's world scale: half
  // extents for a box, the radius three times for a sphere.
  virtual glm::vec3 WorldExtents(glm::vec3 lossyScale) const = 0;
  // A Bullet shape of that size, centred on the origin.
  virtual std::unique_ptr<btCollisionShape> MakeShape(glm::vec3 worldExtents) const = 0;

  // Joining and leaving the world follow enabling, so they cannot be overridden.
  void OnEnable() final;
  void OnDisable() final;

 protected:
  template <typename T>
  static void DescribeCollider(Fields<T>& f) {
    f.value("isTrigger", &T::isTrigger);
    f.value("center", &T::center);
    f.asset("material", &T::material);
  }
};

}  // namespace engine
