// Whole runs in the headless world with the real content and scene: a run
// starts, builds its corridor, falls without input and crashes into the floor,
// ends with the game over, and holding the screen keeps it flying.
// Relies on TestWorld and scripted input.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"
#include "game/StageManager.h"
#include "tests/support/TestWorld.h"

namespace aerolune::test {
namespace {

TEST(RunScenarioTest, AnUnheldRunFallsCrashesAndEndsInAGameOver) {
  TestWorld world;
  ASSERT_TRUE(world.started());
  world.Step(2);
  GameManager* gm = GameManager::instance.Get();
  ASSERT_NE(gm, nullptr);
  EXPECT_EQ(gm->gems, 20);

  gm->StartGame();
  EXPECT_TRUE(gm->playing);
  ASSERT_TRUE(gm->playerController);
  world.Step(1);
  EXPECT_GE(gm->stageManager->pieces.size(), 40u);

  // Nothing held: gravity wins and the floor ends the run.
  ASSERT_TRUE(world.StepUntil([&] { return !gm->playing; }, 60 * 20));
  EXPECT_FALSE(gm->playerController);
  EXPECT_TRUE(gm->cleanup);  // the wreck stays a little longer
  world.Step(60 * 3);
  EXPECT_FALSE(gm->cleanup);
  EXPECT_TRUE(world.log().Errors().empty()) << world.log().Errors().front();
}

TEST(RunScenarioTest, HoldingTheScreenLiftsTheHelicopter) {
  TestWorld world;
  ASSERT_TRUE(world.started());
  world.Step(2);
  GameManager* gm = GameManager::instance.Get();
  gm->StartGame();
  world.Step(1);
  const float y0 = gm->playerController->transform().position().y;
  // Scripts count frames from the start of the session.
  engine::Input::SetScript(
      engine::InputScript::Parse(std::to_string(world.frame()) + " press 0.5 0.5\n", "hold.txt"));
  world.Step(20);
  ASSERT_TRUE(gm->playerController);
  EXPECT_GT(gm->playerController->transform().position().y, y0);
  EXPECT_GT(gm->playerController->yVel(), 0.0f);
}

}  // namespace
}  // namespace aerolune::test
