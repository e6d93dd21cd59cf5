// Rigidbody: puts a game object under the physics world's control, simulated or kinematic.
// Relies on the engine core; the scene's PhysicsWorld does the simulation.
#pragma once

#include <glm/glm.hpp>

#include "engine/content/FieldsFwd.h"
#include "engine/core/Component.h"

namespace engine {

enum class ForceMode { Force, Impulse };

class Rigidbody final : public Behaviour {
 public:
  // Fields may change at any time; the world picks them up on its next step.
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0.0f;  // linear damping per second
  float angularDrag = 0.05f;

  static void Describe(Fields<Rigidbody>& f);

  // World units per second, as of the last step (or as last set).
  glm::vec3 velocity() const { return velocity_; }
  void SetVelocity(glm::vec3 v);
  // Radians per second about each world axis.
  glm::vec3 angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(glm::vec3 w);

  // A force acts over the next step; an impulse changes the velocity at once.
  void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  glm::vec3 force_{0.0f};
  glm::vec3 torque_{0.0f};
  glm::vec3 torqueImpulse_{0.0f};  // turned into spin by the world, which knows the inertia
  bool velocitySet_ = false;       // the world must push velocity_ to the simulation
};

}  // namespace engine
