// The background strip in the real scene: it takes the stage colour from the
// start, keeps still in the menus, scrolls with the game's speed and follows
// the camera across and up and down once a helicopter flies, and stays the one shared instance.
// Relies on TestWorld and the game manager.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/TextureWrap.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/GameManager.h"
#include "game/PlayerController.h"
#include "tests/support/TestWorld.h"

namespace aerolune::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

bool SameColour(const engine::Color& a, const engine::Color& b) {
  return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f &&
         std::abs(a.b - b.b) < 1e-5f && std::abs(a.a - b.a) < 1e-5f;
}

TEST(TextureWrapTest, InTheMenuItTakesColoursButDoesNotScroll) {
  TestWorld world;
  ASSERT_TRUE(world.started());
  world.Step(2);
  TextureWrap* wrap = TextureWrap::instance.Get();
  ASSERT_NE(wrap, nullptr) << "the main scene has a background strip";
  ASSERT_NE(wrap->material, nullptr);
  GameManager& gm = *GameManager::instance;
  ASSERT_FALSE(gm.playerController);
  EXPECT_TRUE(SameColour(wrap->material->color(), gm.colours.Evaluate(0.4f)))
      << "the first colour step reaches the strip";

  const glm::vec2 offset = wrap->material->mainTextureOffset();
  const glm::vec3 position = wrap->transform().position();
  engine::Camera::main(world.scene())->transform().SetPosition({50, 3, -11});
  world.Step(30);
  EXPECT_EQ(wrap->material->mainTextureOffset(), offset);
  EXPECT_EQ(wrap->transform().position(), position) << "without a helicopter it stays put";

  const float hue = gm.currentHue;
  gm.BlendStage();
  EXPECT_TRUE(SameColour(wrap->material->color(), gm.colours.Evaluate(hue)));
  EXPECT_FALSE(SameColour(wrap->material->color(), gm.colours.Evaluate(0.4f)));
  // Its own copy: the shared asset is not tinted.
  EXPECT_TRUE(SameColour(
      engine::Resources::Load<engine::Material>("Materials/Background/Landscape")->color(),
      engine::Color::White()));
}

TEST(TextureWrapTest, DuringARunItScrollsWithTheSpeedAndFollowsTheCamera) {
  TestWorld world;
  ASSERT_TRUE(world.started());
  world.Step(2);
  TextureWrap& wrap = *TextureWrap::instance;
  GameManager& gm = *GameManager::instance;
  engine::Camera& camera = *engine::Camera::main(world.scene());
  const float xOffset = wrap.xOffset;
  const float yOffset = wrap.yOffset, z = wrap.transform().position().z;
  gm.StartGame();
  world.Step(1);
  ASSERT_TRUE(gm.playerController);

  for (int i = 0; i < 20; ++i) {
    const glm::vec2 before = wrap.material->mainTextureOffset();
    world.Step(1, kDt);
    const float s = gm.GetSpeed(gm.playerController->transform().position().x);
    const glm::vec2 after = wrap.material->mainTextureOffset();
    EXPECT_NEAR(after.x, before.x - s * kDt * wrap.speed, 1e-6f);
    EXPECT_EQ(after.y, before.y);
    const glm::vec3 p = wrap.transform().position();
    EXPECT_FLOAT_EQ(p.x, camera.transform().position().x + xOffset);
    EXPECT_FLOAT_EQ(p.y, camera.transform().position().y + yOffset);
    EXPECT_EQ(p.z, z);
  }
  // Minutes into a run the corridor may lie far below where it began: the strip goes along.
  engine::Transform& heli = gm.playerController->transform();
  heli.SetPosition(heli.position() + glm::vec3(0, -60, 0));
  world.Step(30, kDt);
  ASSERT_LT(camera.transform().position().y, -40.0f);
  EXPECT_FLOAT_EQ(wrap.transform().position().y, camera.transform().position().y + yOffset);
}

TEST(TextureWrapTest, ASecondStripRemovesItselfAndTheFirstStaysShared) {
  TestWorld world;
  ASSERT_TRUE(world.started());
  TextureWrap* first = TextureWrap::instance.Get();
  ASSERT_NE(first, nullptr);
  engine::GameObject& extra = world.scene().CreateObject("Second strip");
  engine::Ref<engine::GameObject> extraRef = &extra;
  extra.AddComponent<TextureWrap>();
  world.Step(1);
  EXPECT_FALSE(extraRef);
  EXPECT_EQ(TextureWrap::instance, first);
  first->ChangeColour(0.1f, 0.2f, 0.3f, 1.0f);
  EXPECT_TRUE(SameColour(first->material->color(), engine::Color(0.1f, 0.2f, 0.3f, 1.0f)));
}

TEST(TextureWrapTest, TheSharedInstanceGoesWithItsScene) {
  {
    TestWorld world;
    ASSERT_TRUE(world.started());
    EXPECT_NE(TextureWrap::instance, nullptr);
  }
  EXPECT_EQ(TextureWrap::instance, nullptr);
}

}  // namespace
}  // namespace aerolune::test
