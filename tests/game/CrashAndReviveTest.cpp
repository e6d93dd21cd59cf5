// A crash in the real scene: one death position, the explosion, the game over
// 0.95 s later and the wreck gone at 3 s; a revive then continues the same
// corridor and clock from where the helicopter died. Relies on TestWorld.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/CameraManager.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"
#include "game/StageManager.h"
#include "tests/support/TestWorld.h"

namespace aerolune::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// The camera from the crash on, frame by frame, with the shake at the given strength.
// Zero turns it off; a negative strength keeps the scene's own and reports it there.
std::vector<glm::vec3> CameraAfterCrash(float& amplitude, int frames) {
  TestWorld world;
  EXPECT_TRUE(world.started());
  world.Step(2);
  GameManager& gm = *GameManager::instance;
  if (amplitude < 0.0f)
    amplitude = gm.cameraManager->shakeAmplitude;
  else
    gm.cameraManager->shakeAmplitude = amplitude;
  gm.StartGame();
  engine::Ref<PlayerController> copter = gm.playerController;
  EXPECT_TRUE(world.StepUntil([&] { return copter->playerState == PlayerState::Dead; }, 60 * 20));
  engine::Camera* cam = engine::Camera::main(world.scene());
  std::vector<glm::vec3> path;
  for (int i = 0; i < frames; ++i) {
    world.Step(1, kDt);
    path.push_back(cam->transform().position());
  }
  return path;
}

// The crash jolts the view for a moment, within its strength, and then follows the wreck as
// an unshaken camera would.
TEST(CrashAndReviveTest, ACrashShakesTheCameraBrieflyThenItSettles) {
  const int frames = 60;
  float off = 0.0f, amplitude = -1.0f;
  const auto still = CameraAfterCrash(off, frames), shaken = CameraAfterCrash(amplitude, frames);
  ASSERT_EQ(still.size(), shaken.size());
  float most = 0.0f;
  for (int i = 0; i < 20; ++i) most = std::max(most, glm::length(shaken[i] - still[i]));
  EXPECT_GT(most, 0.1f);
  EXPECT_LE(most, amplitude * 1.5f);
  EXPECT_LT(glm::length(shaken.back() - still.back()), 0.01f);
}

TEST(CrashAndReviveTest, ACrashEndsTheRunOnScheduleAndARevivePicksUpWhereItDied) {
  TestWorld world;
  ASSERT_TRUE(world.started());
  world.Step(2);
  GameManager& gm = *GameManager::instance;
  gm.StartGame();
  engine::Ref<PlayerController> copter = gm.playerController;

  // Released, the helicopter falls onto the floor.
  ASSERT_TRUE(world.StepUntil([&] { return copter->playerState == PlayerState::Dead; }, 60 * 20));
  const float crashedAt = engine::Time::time();
  const glm::vec3 deathPos = gm.playerDeathPos;
  EXPECT_TRUE(gm.playing);  // crashing: the time score still runs

  ASSERT_TRUE(world.StepUntil([&] { return !gm.playing; }, 120));
  EXPECT_NEAR(engine::Time::time() - crashedAt, 0.95f, 1.5f * kDt);
  EXPECT_EQ(gm.playerDeathPos, deathPos);  // later contacts of the wreck record nothing
  EXPECT_TRUE(copter);

  ASSERT_TRUE(world.StepUntil([&] { return !copter; }, 300));
  EXPECT_NEAR(engine::Time::time() - crashedAt, 3.0f, 2.5f * kDt);

  StageManager& sm = *gm.stageManager;
  const int columnsBefore = sm.currentX;
  const float clockBefore = sm.startTime;
  const int scoreBefore = gm.score;
  gm.Revive();
  ASSERT_TRUE(gm.playerController);
  EXPECT_TRUE(gm.playing);
  EXPECT_EQ(gm.playerController->transform().position(), deathPos);
  EXPECT_EQ(sm.currentX, columnsBefore);  // the same corridor goes on
  EXPECT_EQ(sm.startTime, clockBefore);   // and so does its clock
  EXPECT_EQ(gm.score, scoreBefore);
  EXPECT_EQ(gm.streak, 0);
}

}  // namespace
}  // namespace aerolune::test
