// Checks the simulation: bounces, gravity, kinematic bodies and poses written back.
// Relies on GoogleTest and the physics fixture.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using Dynamics = PhysicsFixture;

struct BounceCase {
  const char* name;
  float ball, floor;  // bounciness of each
  float heightRatio;  // rebound over drop height: the averaged bounciness, squared
};

class Bounce : public PhysicsFixture, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(Bounce, ReboundsToTheSquareOfTheCombinedBounciness) {
  const BounceCase& c = GetParam();
  GameObject& floor = Box("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, false);
  floor.GetComponent<BoxCollider>()->material = Material(c.floor);
  GameObject& ball = scene.CreateObject("Ball");
  const float drop = 2.0f;
  ball.transform().SetPosition({0.0f, 0.5f + drop, 0.0f});
  auto& sphere = ball.AddComponent<SphereCollider>();
  sphere.radius = 0.5f;
  sphere.material = Material(c.ball);
  auto& body = ball.AddComponent<Rigidbody>();

  bool bounced = false;
  float peak = 0.0f;
  for (int k = 0; k < 240; ++k) {
    Frame();
    const float height = ball.transform().position().y - 0.5f;
    if (!bounced && body.velocity().y > 0.0f) bounced = true;
    if (bounced) {
      if (body.velocity().y < 0.0f && height > 0.05f) break;  // on the way down again
      peak = std::max(peak, height);
    }
  }
  EXPECT_TRUE(bounced || c.heightRatio == 0.0f);
  EXPECT_NEAR(peak / drop, c.heightRatio, std::max(0.15f * c.heightRatio, 0.03f));
  EXPECT_NEAR(ball.transform().position().x, 0.0f, 1e-3f) << "a straight drop stays straight";
}

INSTANTIATE_TEST_SUITE_P(Physics, Bounce,
                         ::testing::Values(BounceCase{"Both08", 0.8f, 0.8f, 0.64f},
                                           // Averaged, not multiplied (0.6) nor the max (1.0).
                                           BounceCase{"Mixed", 1.0f, 0.6f, 0.64f},
                                           BounceCase{"Dead", 0.0f, 0.0f, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct FallCase {
  const char* name;
  bool kinematic, useGravity;
  glm::vec3 gravity;
  float expectedDrop;  // after one second
};

class Fall : public PhysicsFixture, public ::testing::WithParamInterface<FallCase> {};

// A body added and configured at run time, then left alone for one second.
TEST_P(Fall, FollowsGravityUnlessKinematicOrExempt) {
  const FallCase& c = GetParam();
  world->SetGravity(c.gravity);
  GameObject& go = scene.CreateObject("Piece");
  go.transform().SetPosition({1.0f, 10.0f, 0.0f});
  go.AddComponent<BoxCollider>();
  auto& body = go.AddComponent<Rigidbody>();
  body.isKinematic = c.kinematic;
  body.useGravity = c.useGravity;
  for (int k = 0; k < 60; ++k) Frame();
  // Stepping integrates a little ahead of the exact g t^2 / 2.
  EXPECT_NEAR(10.0f - go.transform().position().y, c.expectedDrop, 0.03f * c.expectedDrop + 1e-5f);
  EXPECT_FLOAT_EQ(go.transform().position().x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Fall,
    ::testing::Values(FallCase{"Dynamic", false, true, {0.0f, -9.81f, 0.0f}, 4.905f},
                      FallCase{"WorldGravity", false, true, {0.0f, -2.0f, 0.0f}, 1.0f},
                      FallCase{"NoGravity", false, false, {0.0f, -9.81f, 0.0f}, 0.0f},
                      FallCase{"Kinematic", true, true, {0.0f, -9.81f, 0.0f}, 0.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dynamics, GravityIsDownwardByDefault) {
  EXPECT_EQ(world->gravity(), glm::vec3(0.0f, -9.81f, 0.0f));
}

// A kinematic body goes exactly where its transform is put, and a dynamic
// body in its way is pushed instead of the kinematic one stopping.
TEST_F(Dynamics, KinematicBodyFollowsItsTransformAndPushes) {
  world->SetGravity(glm::vec3(0.0f));
  GameObject& pusher = KinematicSphere("Pusher", {0.0f, 5.0f, 0.0f}, 0.5f);
  GameObject& crate = Box("Crate", {2.0f, 5.0f, 0.0f}, glm::vec3(1.0f), false);
  crate.AddComponent<Rigidbody>();
  for (int k = 1; k <= 60; ++k) {
    pusher.transform().SetPosition({0.05f * float(k), 5.0f, 0.0f});
    Frame();
    ASSERT_EQ(pusher.transform().position(), glm::vec3(0.05f * float(k), 5.0f, 0.0f));
  }
  EXPECT_GT(crate.transform().position().x, 3.0f - 0.05f) << "pushed ahead of the sphere";
}

// The simulated pose of a body under a moved, scaled parent lands in the
// transform as a world pose, and a collider on a child falls with it.
TEST_F(Dynamics, WritesTheWorldPoseBackThroughTheHierarchy) {
  GameObject& parent = scene.CreateObject("Debris");
  parent.transform().SetPosition({10.0f, 0.0f, 0.0f});
  parent.transform().SetLocalScale(glm::vec3(2.0f));
  GameObject& piece = scene.CreateObject("Piece", &parent.transform());
  piece.transform().SetPosition({10.0f, 5.0f, 0.0f});
  piece.AddComponent<Rigidbody>();
  GameObject& part = scene.CreateObject("Part", &piece.transform());
  part.AddComponent<SphereCollider>().radius = 0.25f;  // 0.5 in the world (scale 2)
  Box("Floor", {10.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, false);
  for (int k = 0; k < 180; ++k) Frame();
  EXPECT_NEAR(piece.transform().position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(piece.transform().position().y, 0.5f, 0.02f) << "resting on the floor";
  EXPECT_NEAR(piece.transform().localPosition().y, 0.25f, 0.01f);
}

// Game code may teleport a falling body; the simulation carries on from there.
TEST_F(Dynamics, MovingADynamicBodyByItsTransformTeleportsIt) {
  GameObject& go = scene.CreateObject("Piece");
  go.transform().SetPosition({0.0f, 10.0f, 0.0f});
  go.AddComponent<SphereCollider>();
  auto& body = go.AddComponent<Rigidbody>();
  for (int k = 0; k < 30; ++k) Frame();
  go.transform().SetPosition({5.0f, 20.0f, 0.0f});
  body.SetVelocity(glm::vec3(0.0f));
  Frame();
  EXPECT_NEAR(go.transform().position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(go.transform().position().y, 20.0f, 0.05f);
  EXPECT_LT(body.velocity().y, 0.0f);
  EXPECT_GT(body.velocity().y, -0.5f);
}

}  // namespace
}  // namespace engine::test
