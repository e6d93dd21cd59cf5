// The follow camera frames the helicopter alike on every phone shape: during a
// flown run, the helicopter stays in the middle third of the screen's width at
// 16:9, 20:9, upright 9:16 and 4:3.
// Relies on TestWorld with the real scene, and on the main camera's projection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/render/Camera.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"
#include "game/StageManager.h"
#include "tests/support/TestWorld.h"

namespace aerolune::test {
namespace {

// The corridor's centre height nearest to x: pieces sit on its centre line.
float CorridorCentre(const StageManager& stage, float x) {
  float best = 0.0f, bestDistance = 1e9f;
  for (const auto& piece : stage.pieces) {
    if (!piece) continue;
    const glm::vec3 p = piece->transform().position();
    if (std::abs(p.x - x) < bestDistance) bestDistance = std::abs(p.x - x), best = p.y;
  }
  return best;
}

TEST(CameraFramingTest, HelicopterStaysInTheMiddleThirdOnEveryScreenShape) {
  TestWorld world;
  ASSERT_TRUE(world.started());
  world.Step(2);
  GameManager* gm = GameManager::instance.Get();
  gm->StartGame();
  world.Step(1);
  engine::Camera* cam = engine::Camera::main(world.scene());
  ASSERT_NE(cam, nullptr);

  const struct {
    const char* name;
    float aspect;
  } shapes[] = {
      {"16:9", 16.0f / 9.0f}, {"20:9", 20.0f / 9.0f}, {"9:16", 9.0f / 16.0f}, {"4:3", 4.0f / 3.0f}};
  float lowest[4] = {1, 1, 1, 1}, highest[4] = {0, 0, 0, 0};
  bool held = false;
  int frames = 0;
  // Up to 40 s of flight along the corridor's centre line, from the jump at the start.
  for (; frames < 60 * 40 && gm->playerController; ++frames) {
    const glm::vec3 p = gm->playerController->transform().position();
    // Aims where the helicopter will be in a few frames, at the centre it will meet there.
    const float ahead = p.y + gm->playerController->yVel() * 6.0f;
    const bool hold = ahead < CorridorCentre(*gm->stageManager, p.x + 1.5f);
    if (hold != held) {
      engine::Input::SetScript(engine::InputScript::Parse(
          std::to_string(world.frame()) + (hold ? " press 0.5 0.5\n" : " release\n"), "fly.txt"));
      held = hold;
    }
    world.Step(1);
    if (!gm->playerController) break;
    const glm::vec3 at = gm->playerController->transform().position();
    for (int i = 0; i < 4; ++i) {
      const float x = cam->WorldToViewportPoint(at, shapes[i].aspect).x;
      lowest[i] = std::min(lowest[i], x);
      highest[i] = std::max(highest[i], x);
    }
  }
  EXPECT_GE(frames, 60 * 20) << "the scripted flight crashed early";
  for (int i = 0; i < 4; ++i) {
    EXPECT_GT(lowest[i], 1.0f / 3.0f) << shapes[i].name;
    EXPECT_LT(highest[i], 2.0f / 3.0f) << shapes[i].name;
  }
}

}  // namespace
}  // namespace aerolune::test
