// A live scene with a physics world, body builders and a trigger-contact recorder.
// Relies on GoogleTest, the engine core and engine/physics.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::test {

// Remembers the other collider of each contact and the frame it came in.
class TriggerLog : public Behaviour {
 public:
  struct Hit {
    Collider* other;
    int frame;
  };
  std::vector<Hit> hits;
  void OnTriggerEnter(Collider& other) override { hits.push_back({&other, Time::frameCount()}); }
  size_t count() const { return hits.size(); }
};

inline std::shared_ptr<PhysicMaterial> Material(float bounciness, float friction = 0.4f) {
  auto m = std::make_shared<PhysicMaterial>();
  m->bounciness = bounciness;
  m->friction = friction;
  return m;
}

class PhysicsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    world = &PhysicsWorld::Attach(scene);
  }

  GameObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size, bool trigger) {
    GameObject& go = scene.CreateObject(name);
    go.transform().SetPosition(position);
    auto& box = go.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    go.AddComponent<TriggerLog>();
    return go;
  }

  // A sphere on a kinematic body, moved by setting its transform.
  GameObject& KinematicSphere(const std::string& name, glm::vec3 position, float radius) {
    GameObject& go = scene.CreateObject(name);
    go.transform().SetPosition(position);
    go.AddComponent<SphereCollider>().radius = radius;
    go.AddComponent<Rigidbody>().isKinematic = true;
    go.AddComponent<TriggerLog>();
    return go;
  }

  static TriggerLog& Log(const GameObject& go) { return *go.GetComponent<TriggerLog>(); }
  void Frame() { scene.Frame(1.0f / 60.0f); }

  Scene scene;
  PhysicsWorld* world = nullptr;
};

}  // namespace engine::test
