// The follow camera frames the helicopter on every phone and tablet shape: during a
// flown run it stays in the middle third of a landscape screen's width (16:9, 20:9,
// 4:3); held upright (9:16, 1080x2340, 3:4) it is as large against the screen's short
// side as in landscape, the view is at least as tall, and at least 60 % of landscape's
// look-ahead remains.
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
  } shapes[] = {{"16:9", 16.0f / 9.0f}, {"20:9", 20.0f / 9.0f}, {"4:3", 4.0f / 3.0f}};
  float lowest[3] = {1, 1, 1}, highest[3] = {0, 0, 0};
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
    for (int i = 0; i < 3; ++i) {
      const float x = cam->WorldToViewportPoint(at, shapes[i].aspect).x;
      lowest[i] = std::min(lowest[i], x);
      highest[i] = std::max(highest[i], x);
    }
  }
  EXPECT_GE(frames, 60 * 20) << "the scripted flight crashed early";
  for (int i = 0; i < 3; ++i) {
    EXPECT_GT(lowest[i], 1.0f / 3.0f) << shapes[i].name;
    EXPECT_LT(highest[i], 2.0f / 3.0f) << shapes[i].name;
  }
}

// What the camera shows at the helicopter's depth, in world units and in screen fractions.
struct View {
  float ahead;        // from the helicopter to the screen's right edge
  float height;       // the view's height
  float shortShare;   // one world unit against the screen's short side
  float helicopterX;  // across the screen, 0 left to 1 right
};

View ViewAt(const engine::Camera& cam, glm::vec3 at, float aspect) {
  const glm::vec3 rightEdge =
      cam.ViewportToWorldPoint({1.0f, 0.5f, at.z - cam.transform().position().z}, aspect);
  const glm::vec3 top =
      cam.ViewportToWorldPoint({0.5f, 1.0f, at.z - cam.transform().position().z}, aspect);
  const glm::vec3 bottom =
      cam.ViewportToWorldPoint({0.5f, 0.0f, at.z - cam.transform().position().z}, aspect);
  const float height = top.y - bottom.y, width = height * aspect;
  return {rightEdge.x - at.x, height, 1.0f / std::min(width, height),
          cam.WorldToViewportPoint(at, aspect).x};
}

TEST(CameraFramingTest, UprightAndTabletShapesKeepTheHelicopterLargeAndSeeAhead) {
  TestWorld world;
  ASSERT_TRUE(world.started());
  world.Step(2);
  GameManager* gm = GameManager::instance.Get();
  gm->StartGame();
  world.Step(120);  // the camera has caught up with the helicopter
  ASSERT_NE(gm->playerController, nullptr);
  engine::Camera* cam = engine::Camera::main(world.scene());
  ASSERT_NE(cam, nullptr);
  const glm::vec3 at = gm->playerController->transform().position();
  const View landscape = ViewAt(*cam, at, 16.0f / 9.0f);
  const struct {
    const char* name;
    float aspect;
  } shapes[] = {{"9:16", 9.0f / 16.0f}, {"1080x2340", 1080.0f / 2340.0f}, {"3:4", 3.0f / 4.0f}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(shape.name);
    const View v = ViewAt(*cam, at, shape.aspect);
    EXPECT_NEAR(v.shortShare, landscape.shortShare, landscape.shortShare * 0.02f);
    EXPECT_GE(v.height, landscape.height * 0.999f) << "the corridor's height leaves the view";
    EXPECT_GE(v.ahead, 0.6f * landscape.ahead);
    EXPECT_GT(v.helicopterX, 0.1f);
    EXPECT_LT(v.helicopterX, 0.5f);
  }
}

}  // namespace
}  // namespace aerolune::test
