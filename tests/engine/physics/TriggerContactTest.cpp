// Checks when trigger contacts begin, who hears of them and when they begin again.
// Relies on GoogleTest and the physics fixture.
#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace engine::test {
namespace {

using TriggerContact = PhysicsFixture;

// The box spans x in [5, 6]; the sphere (radius 0.5) creeps towards it in
// steps far smaller than the broadphase's slack, so an early report shows.
TEST_F(TriggerContact, BeginsOnceOnTheFrameTheShapesFirstTouch) {
  GameObject& ring = Box("Ring", {5.5f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
  GameObject& ball = KinematicSphere("Ball", {4.4f, 0.0f, 0.0f}, 0.5f);

  int firstOverlap = -1;
  float contactX = 0.0f;
  for (int k = 0; k < 2000; ++k) {
    ball.transform().SetPosition({4.4f + 3e-4f * float(k), 0.0f, 0.0f});
    Frame();
    const float x = ball.transform().position().x;
    if (firstOverlap < 0 && x + 0.5f >= 5.0f) {
      firstOverlap = Time::frameCount();
      contactX = x;
    }
  }
  ASSERT_GT(firstOverlap, 0);
  EXPECT_NEAR(contactX + 0.5f, 5.0f, 1e-3f);

  ASSERT_EQ(Log(ball).count(), 1u);
  EXPECT_EQ(Log(ball).hits[0].frame, firstOverlap);
  EXPECT_EQ(Log(ball).hits[0].other, ring.GetComponent<BoxCollider>());
  ASSERT_EQ(Log(ring).count(), 1u);
  EXPECT_EQ(Log(ring).hits[0].frame, firstOverlap);
  EXPECT_EQ(Log(ring).hits[0].other, ball.GetComponent<SphereCollider>());

  // Through and out the far side, then back in: a new contact.
  ball.transform().SetPosition({7.0f, 0.0f, 0.0f});
  Frame();
  ball.transform().SetPosition({5.5f, 0.0f, 0.0f});
  Frame();
  EXPECT_EQ(Log(ball).count(), 2u);
}

// A rotated box trigger: the sphere passes the corner region, where an
// axis-aligned bounding box would overlap long before the box does.
TEST_F(TriggerContact, RotatedBoxIsTestedByItsShapeNotItsBounds) {
  GameObject& ring = Box("Ring", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f), true);
  ring.transform().SetRotation(Transform::EulerToQuat({0.0f, 0.0f, 45.0f}));
  GameObject& ball = KinematicSphere("Ball", {1.6f, 1.6f, 0.0f}, 0.2f);
  Frame();
  EXPECT_EQ(Log(ball).count(), 0u) << "inside the bounds, outside the box";
  // The diamond's edge is the line x + y = sqrt(2); at x = y = 0.85 the sphere's
  // centre is 0.2 from it along the normal, so 0.84 overlaps and 0.86 does not.
  ball.transform().SetPosition({0.86f, 0.86f, 0.0f});
  Frame();
  EXPECT_EQ(Log(ball).count(), 0u);
  ball.transform().SetPosition({0.84f, 0.84f, 0.0f});
  Frame();
  EXPECT_EQ(Log(ball).count(), 1u);
}

struct TouchCase {
  const char* name;
  float y;                   // height the ball passes at
  float radius;              // of the ball
  std::vector<int> touched;  // indices of the ring's colliders, in report order
};

class TwoColliders : public PhysicsFixture, public ::testing::WithParamInterface<TouchCase> {};

// One object with an upper and a lower box trigger: the ball is told which it touched.
TEST_P(TwoColliders, ReportTheColliderThatWasTouched) {
  const TouchCase& c = GetParam();
  GameObject& ring = Box("Ring", {3.0f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
  auto& upper = *ring.GetComponent<BoxCollider>();
  upper.center = {0.0f, 2.0f, 0.0f};
  auto& lower = ring.AddComponent<BoxCollider>();
  lower.isTrigger = true;
  lower.center = {0.0f, -2.0f, 0.0f};
  Collider* colliders[2] = {&upper, &lower};

  GameObject& ball = KinematicSphere("Ball", {0.0f, c.y, 0.0f}, c.radius);
  for (int k = 0; k <= 30; ++k) {
    ball.transform().SetPosition({0.2f * float(k), c.y, 0.0f});
    Frame();
  }
  std::vector<Collider*> expected;
  for (int i : c.touched) expected.push_back(colliders[i]);
  std::vector<Collider*> reported;
  for (const auto& h : Log(ball).hits) reported.push_back(h.other);
  std::sort(expected.begin(), expected.end());
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, expected);
  EXPECT_EQ(Log(ring).count(), c.touched.size()) << "the ring hears each contact too";
  if (c.touched.size() == 2) {
    EXPECT_EQ(Log(ball).hits[0].frame, Log(ball).hits[1].frame);
  }
}

INSTANTIATE_TEST_SUITE_P(PhysicsTrigger, TwoColliders,
                         ::testing::Values(TouchCase{"Upper", 2.0f, 0.3f, {0}},
                                           TouchCase{"Lower", -2.0f, 0.3f, {1}},
                                           TouchCase{"Neither", 0.0f, 0.3f, {}},
                                           // Both in one step: two callbacks on the same frame.
                                           TouchCase{"Both", 0.0f, 1.8f, {0, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SwitchCase {
  const char* name;
  bool onRing;       // switch off the ring's side, or the ball's
  bool wholeObject;  // deactivate the object rather than disable the collider
};

class SwitchedOff : public PhysicsFixture, public ::testing::WithParamInterface<SwitchCase> {};

// While either side is out of the world nothing is reported, even as the ball
// moves about inside; switched back on while still overlapping, it begins again.
TEST_P(SwitchedOff, StaysSilentAndBeginsAgainWhenBack) {
  const SwitchCase& c = GetParam();
  GameObject& ring = Box("Ring", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f), true);
  GameObject& ball = KinematicSphere("Ball", {0.0f, 0.0f, 0.0f}, 0.5f);
  GameObject& target = c.onRing ? ring : ball;
  Collider& collider = *target.GetComponent<Collider>();
  const auto set = [&](bool on) {
    if (c.wholeObject)
      target.SetActive(on);
    else
      collider.SetEnabled(on);
  };

  Frame();
  ASSERT_EQ(Log(ball).count(), 1u);
  set(false);
  for (int k = 0; k < 5; ++k) {
    ball.transform().SetPosition({0.1f * float(k), 0.0f, 0.0f});
    Frame();
  }
  // The ball leaves and comes back while off: still silent.
  ball.transform().SetPosition({5.0f, 0.0f, 0.0f});
  Frame();
  ball.transform().SetPosition({0.0f, 0.0f, 0.0f});
  Frame();
  EXPECT_EQ(Log(ball).count(), 1u);
  EXPECT_EQ(Log(ring).count(), 1u);

  set(true);
  Frame();
  EXPECT_EQ(Log(ball).count(), 2u);
  EXPECT_EQ(Log(ring).count(), 2u);
  Frame();
  EXPECT_EQ(Log(ball).count(), 2u) << "a lasting overlap is one contact";
}

// Switched off and on within one frame still counts as leaving the world.
TEST_F(TriggerContact, OffAndOnBetweenStepsBeginsAgain) {
  Box("Ring", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f), true);
  GameObject& ball = KinematicSphere("Ball", {0.0f, 0.0f, 0.0f}, 0.5f);
  Frame();
  ball.GetComponent<Collider>()->SetEnabled(false);
  ball.GetComponent<Collider>()->SetEnabled(true);
  Frame();
  EXPECT_EQ(Log(ball).count(), 2u);
}

INSTANTIATE_TEST_SUITE_P(PhysicsTrigger, SwitchedOff,
                         ::testing::Values(SwitchCase{"RingCollider", true, false},
                                           SwitchCase{"RingObject", true, true},
                                           SwitchCase{"BallCollider", false, false},
                                           SwitchCase{"BallObject", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Two static colliders, trigger and solid, with no body between them never meet.
TEST_F(TriggerContact, NeedsARigidBodyOnOneSide) {
  GameObject& ring = Box("Ring", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f), true);
  GameObject& wall = Box("Wall", {0.5f, 0.0f, 0.0f}, glm::vec3(1.0f), false);
  Frame();
  EXPECT_EQ(Log(ring).count(), 0u);
  wall.AddComponent<Rigidbody>().isKinematic = true;
  Frame();
  EXPECT_EQ(Log(ring).count(), 1u) << "a body added at run time takes part at once";
  EXPECT_EQ(Log(wall).count(), 1u);
}

// The helicopter's hull is a child of the body: the hull and the body's object
// both hear of the ring, and the ring hears of the hull.
TEST_F(TriggerContact, ColliderOnAChildReportsToTheBodysObject) {
  GameObject& ring = Box("Ring", {3.0f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
  GameObject& heli = scene.CreateObject("Heli");
  auto& body = heli.AddComponent<Rigidbody>();
  body.isKinematic = true;
  heli.AddComponent<TriggerLog>();
  GameObject& hull = scene.CreateObject("Hull", &heli.transform());
  hull.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  auto& hullCollider = hull.AddComponent<SphereCollider>();
  hullCollider.radius = 0.25f;
  hull.AddComponent<TriggerLog>();

  heli.transform().SetPosition({3.0f, -1.0f, 0.0f});  // hull at the ring's centre
  Frame();
  EXPECT_EQ(hullCollider.attachedRigidbody(), &body);
  ASSERT_EQ(Log(heli).count(), 1u);
  EXPECT_EQ(Log(heli).hits[0].other, ring.GetComponent<Collider>());
  ASSERT_EQ(Log(hull).count(), 1u);
  ASSERT_EQ(Log(ring).count(), 1u);
  EXPECT_EQ(Log(ring).hits[0].other, &hullCollider);

  // The body's own object sits below the ring: only the hull's offset put it inside.
  heli.transform().SetPosition({3.0f, 3.0f, 0.0f});
  Frame();
  EXPECT_EQ(Log(heli).count(), 1u);
}

// Content is often loaded before the world exists: what is already enabled joins at Attach.
TEST(PhysicsAttach, CollidersEnabledBeforeTheWorldJoinIt) {
  Time::Reset();
  Scene scene;
  GameObject& ring = scene.CreateObject("Ring");
  ring.AddComponent<BoxCollider>().isTrigger = true;
  auto& log = ring.AddComponent<TriggerLog>();
  GameObject& ball = scene.CreateObject("Ball");
  ball.AddComponent<SphereCollider>();
  ball.AddComponent<Rigidbody>().isKinematic = true;
  scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(PhysicsWorld::Of(scene), nullptr);
  PhysicsWorld& world = PhysicsWorld::Attach(scene);
  EXPECT_EQ(&PhysicsWorld::Attach(scene), &world) << "one world per scene";
  scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(log.count(), 1u);
  EXPECT_EQ(ball.GetComponent<Collider>()->attachedRigidbody(), ball.GetComponent<Rigidbody>());
}

// A ring that picks the ball up: switching the ball off or destroying it from
// the callback, with a second ring touched in the same step.
class PickUp : public Behaviour {
 public:
  bool destroy = false;
  int calls = 0;
  void OnTriggerEnter(Collider& other) override {
    ++calls;
    if (destroy)
      scene().Destroy(other.gameObject());
    else
      other.gameObject().SetActive(false);
  }
};

struct PickUpCase {
  const char* name;
  bool destroy;
  int calls;  // a switched-off ball leaves the world at once; a destroyed one at frame end
};

class PickUpInCallback : public PhysicsFixture, public ::testing::WithParamInterface<PickUpCase> {};

TEST_P(PickUpInCallback, LaterContactsSeeTheChange) {
  const PickUpCase& c = GetParam();
  GameObject& a = Box("RingA", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
  GameObject& b = Box("RingB", {0.6f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
  a.AddComponent<PickUp>().destroy = c.destroy;
  b.AddComponent<PickUp>().destroy = c.destroy;
  Ref<GameObject> ball(KinematicSphere("Ball", {0.3f, 0.0f, 0.0f}, 0.5f));
  Frame();
  EXPECT_EQ(a.GetComponent<PickUp>()->calls + b.GetComponent<PickUp>()->calls, c.calls);
  EXPECT_EQ(ball.IsAlive(), !c.destroy);
  Frame();
  EXPECT_EQ(a.GetComponent<PickUp>()->calls + b.GetComponent<PickUp>()->calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(PhysicsTrigger, PickUpInCallback,
                         ::testing::Values(PickUpCase{"Deactivate", false, 1},
                                           PickUpCase{"Destroy", true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::test
