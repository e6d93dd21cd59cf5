// A ring that the helicopter flies past without touching breaks the streak, once, in the real
// scene where the corridor is built far ahead of the helicopter; one it flies through counts.
// Relies on the real scene through TestWorld and a small autopilot.
#include <gtest/gtest.h>

#include <cmath>

#include "game/GameManager.h"
#include "game/InputManager.h"
#include "game/PlayerController.h"
#include "game/RingController.h"
#include "game/StageManager.h"
#include "tests/support/TestWorld.h"

namespace aerolune::test {
namespace {

// The height of the corridor's middle a few columns ahead of the helicopter.
float MiddleAhead(const StageManager& sm, const PlayerController& p) {
  const int ahead = static_cast<int>(std::ceil(p.transform().position().x)) + 3;
  for (const auto& piece : sm.pieces)
    if (piece && static_cast<int>(std::lround(piece->transform().position().x)) == ahead)
      return piece->transform().position().y;
  return p.transform().position().y;
}

// Holds while the helicopter, a little ahead in time, is below the height it aims for.
bool Holds(const PlayerController& p, float aim) {
  return p.transform().position().y + p.yVel() * 8.0f < aim;
}

struct Flight {
  const char* name;
  bool throughTheRing;  // else the ring cannot be touched (its colliders are off)
  int streakAfter, missedAfter;
};

class MissedRingTest : public ::testing::TestWithParam<Flight> {};

TEST_P(MissedRingTest, TheFirstRingOfARunSettlesTheStreak) {
  const Flight& flight = GetParam();
  TestWorld world;
  ASSERT_TRUE(world.started());
  world.Step(1);
  GameManager& gm = *GameManager::instance;
  StageManager& sm = *gm.stageManager;
  gm.StartGame();
  gm.streak = 2;  // a streak in hand, as after two centre passes
  const float dt = 1.0f / 30.0f;
  world.Step(1, dt);
  // The run's first ring: the corridor is already built well past it, with a newer ring.
  RingController* ring = FirstActiveRing(world.scene());
  ASSERT_NE(ring, nullptr);
  ASSERT_NE(ring, sm.activeRing.Get());
  if (!flight.throughTheRing) ring->SetAllColliders(false);
  const glm::vec3 ringAt = ring->transform().position();

  for (int frame = 0; frame < 60 * 60; ++frame) {
    PlayerController* p = gm.playerController.Get();
    ASSERT_NE(p, nullptr) << "crashed at x " << frame;
    ASSERT_EQ(p->playerState, PlayerState::Playing) << "hit a wall";
    const glm::vec3 pos = p->transform().position();
    // Missed once more than 3 columns behind; a little later the ring goes back to its pool.
    if (pos.x > ringAt.x + 3.5f) break;
    const bool nearRing = pos.x > ringAt.x - 8.0f;
    if (Holds(*p, flight.throughTheRing && nearRing ? ringAt.y : MiddleAhead(sm, *p)))
      InputManager::RaiseOnClick();
    world.Step(1, dt);
  }
  ASSERT_GT(gm.playerController->transform().position().x, ringAt.x + 3.5f);
  EXPECT_TRUE(ring->collided);
  EXPECT_EQ(gm.streak, flight.streakAfter);
  EXPECT_EQ(gm.missedRings, flight.missedAfter);
  EXPECT_EQ(gm.centrePasses, flight.throughTheRing ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Flights, MissedRingTest,
                         ::testing::Values(Flight{"PassesBesideIt", false, 0, 1},
                                           Flight{"FliesThroughIt", true, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace aerolune::test
