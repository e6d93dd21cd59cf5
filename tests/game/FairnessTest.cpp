// The designer values make a fair game: every two neighbouring columns leave
// an opening the helicopter fits through with room to spare, over the first
// five minutes and a thousand seeds; and a simple autopilot flies three minutes
// without touching a wall. Relies on the real scene through TestWorld.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/SphereCollider.h"
#include "game/GameManager.h"
#include "game/InputManager.h"
#include "game/PlayerController.h"
#include "game/StageManager.h"
#include "tests/support/TestWorld.h"

namespace aerolune::test {
namespace {

TEST(FairnessTest, NeighbouringOpeningsOverlapByTheHelicopterAndAFifth) {
  TestWorld world;
  ASSERT_TRUE(world.started());
  world.Step(1);
  GameManager& gm = *GameManager::instance;
  StageManager& sm = *gm.stageManager;
  auto* copter = gm.playerObject->root().GetComponent<engine::SphereCollider>();
  ASSERT_NE(copter, nullptr);
  const float needed = 2.0f * copter->radius * 1.2f;

  float worst = 1e9f;
  for (uint64_t seed = 1; seed <= 1000; ++seed) {
    engine::Random::Shared().Seed(seed);
    sm.RestartGame();
    sm.StartGame();
    // Column x is built when the helicopter is generationDistance columns
    // behind it; the helicopter's speed follows the speed curve over its age.
    float age = 0.0f, flown = 0.0f;
    float prevTop = 0.0f, prevBottom = 0.0f;
    for (int col = 0; age < 300.0f; ++col) {
      while (flown < static_cast<float>(col - sm.generationDistance)) {
        const float speed = gm.GetSpeed(age / 5.0f) * 30.0f;  // units per second
        flown += speed / 30.0f;
        age += 1.0f / 30.0f;
      }
      const StageManager::Column c = sm.NextColumn(sm.BeginPass(age / 60.0f));
      const float top = c.height + c.space / 2.0f, bottom = c.height - c.space / 2.0f;
      if (col > 0) {
        const float overlap = std::min(top, prevTop) - std::max(bottom, prevBottom);
        worst = std::min(worst, overlap);
        ASSERT_GE(overlap, needed) << "seed " << seed << " column " << col;
      }
      prevTop = top;
      prevBottom = bottom;
    }
  }
  RecordProperty("worstOverlap", std::to_string(worst));
}

// Holds while the helicopter, a little ahead in time, is below the middle of
// the corridor a few columns ahead.
bool AutopilotHolds(const StageManager& sm, const PlayerController& p) {
  constexpr int kColumnsAhead = 3;
  constexpr float kFramesAhead = 8.0f;  // how far ahead in time it judges its height
  const glm::vec3 pos = p.transform().position();
  const int ahead = static_cast<int>(std::ceil(pos.x)) + kColumnsAhead;
  for (const auto& piece : sm.pieces) {
    if (!piece) continue;
    const glm::vec3 c = piece->transform().position();
    if (static_cast<int>(std::lround(c.x)) == ahead) return pos.y + p.yVel() * kFramesAhead < c.y;
  }
  return false;
}

TEST(FairnessTest, AnAutopilotFliesThreeMinutesWithoutTouchingAWall) {
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    WorldOptions options;
    options.seed = seed;
    TestWorld world(options);
    ASSERT_TRUE(world.started());
    world.Step(1);
    GameManager& gm = *GameManager::instance;
    gm.StartGame();
    const float dt = 1.0f / 30.0f;
    const float start = engine::Time::time();
    while (engine::Time::time() - start < 180.0f) {
      PlayerController* p = gm.playerController.Get();
      ASSERT_NE(p, nullptr) << "seed " << seed << " crashed at " << engine::Time::time() - start
                            << " s";
      if (p->playerState != PlayerState::Playing) {
        const glm::vec3 pos = p->transform().position();
        std::string around;
        for (const auto& piece : gm.stageManager->pieces)
          if (piece && std::abs(piece->transform().position().x - pos.x) < 4) {
            around += ' ';
            around += std::to_string(piece->transform().position().y);
            around += '/';
            around += std::to_string(piece->transform().Find("Top")->localPosition().y - 15);
          }
        ADD_FAILURE() << "seed " << seed << " hit a wall at " << engine::Time::time() - start
                      << " s, pos " << pos.x << "," << pos.y << " yVel " << p->yVel() << " xVel "
                      << p->xVel() << " columns" << around;
        break;
      }
      if (AutopilotHolds(*gm.stageManager, *p)) InputManager::RaiseOnClick();
      world.Step(1, dt);
    }
    EXPECT_GT(gm.centrePasses + gm.outerPasses, 0) << "seed " << seed;
  }
}

}  // namespace
}  // namespace aerolune::test
