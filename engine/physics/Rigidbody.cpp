// Rigidbody: velocity and force bookkeeping and joining the scene's world.
// Relies on PhysicsWorld, which reads and writes these values around each step.
#include "engine/physics/Rigidbody.h"

#include "engine/content/Fields.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::SetVelocity(glm::vec3 v) {
  velocity_ = v;
  velocitySet_ = true;
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
  angularVelocity_ = w;
  velocitySet_ = true;
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
  if (mode == ForceMode::Force) {
    force_ += force;
  } else if (mass > 0.0f) {
    SetVelocity(velocity_ + force / mass);
  }
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
  if (mode == ForceMode::Force) {
    torque_ += torque;
  } else {
    torqueImpulse_ += torque;
  }
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(scene())) world->Add(*this);
}

void Rigidbody::OnDisable() {
  if (PhysicsWorld* world = PhysicsWorld::Of(scene())) world->Remove(*this);
}

void Rigidbody::Describe(Fields<Rigidbody>& f) {
  f.value("mass", &Rigidbody::mass);
  f.value("useGravity", &Rigidbody::useGravity);
  f.value("isKinematic", &Rigidbody::isKinematic);
  f.value("drag", &Rigidbody::drag);
  f.value("angularDrag", &Rigidbody::angularDrag);
}

}  // namespace engine
