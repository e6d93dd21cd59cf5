// PhysicsWorld: the physics of one live scene, stepped in the scene's physics stage.
// Relies on Bullet (behind the implementation) and the engine core.
#pragma once

#include <glm/glm.hpp>

#include <memory>

#include "engine/core/Scene.h"

namespace engine {

class Collider;
class Rigidbody;

// Each step moves kinematic bodies and static colliders to their transforms,
// simulates in fixed sub-steps, writes simulated poses back to the transforms
// and reports the trigger contacts that began.
class PhysicsWorld {
 public:
  // Gives the scene its world and hooks the step into the scene's physics
  // stage. The scene owns the world through that hook, so the world lives
  // exactly as long as the scene; calling again returns the same world.
  // Colliders and bodies already enabled in the scene join at once.
  static PhysicsWorld& Attach(Scene& scene);
  // The scene's world, or null before Attach.
  static PhysicsWorld* Of(const Scene& scene);

  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  glm::vec3 gravity() const { return gravity_; }
  void SetGravity(glm::vec3 gravity);
  // The simulation advances in steps of this length, at most maxSubSteps a frame;
  // time beyond that is dropped so a long frame cannot snowball.
  float fixedTimeStep() const { return fixedTimeStep_; }
  void SetFixedTimeStep(float seconds) { fixedTimeStep_ = seconds; }
  int maxSubSteps() const { return maxSubSteps_; }
  void SetMaxSubSteps(int steps) { maxSubSteps_ = steps; }

  // One physics stage: what the hook runs with the frame's scaled delta time.
  void Step(float deltaTime);

  // Enabled colliders and bodies join and leave through these (their OnEnable/OnDisable).
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);
  Rigidbody* BodyOf(const Collider& collider) const;

 private:
  struct Impl;
  Scene& scene_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  float fixedTimeStep_ = 1.0f / 120.0f;
  int maxSubSteps_ = 8;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
