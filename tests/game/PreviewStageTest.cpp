// The preview stage in the real game: the main menu's swing and its step
// counts, the shop's level pose and backdrop, the stage's travel and wrap.
// Relies on UiWorld (headless game) and the stage objects of the main scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Transform.h"
#include "game/PreviewLoop.h"
#include "tests/ui/UiWorld.h"
#include "ui/PreviewCarousel.h"
#include "ui/PreviewImage.h"

namespace aerolune::test {
namespace {

using PreviewStage = UiWorld;

// Counts the steps of one swing: every change of height from `from` on, until the
// body, having fallen below -0.5, climbs again (that climb is the next swing's first step).
int SwingSteps(TestWorld& world, engine::Transform& body, float from) {
  float last = from;
  bool falling = false;
  int steps = 0;
  for (int frame = 0; frame < 3000; ++frame) {
    const float y = body.localPosition().y;
    if (y != last) {
      if (falling && y > last && last < -0.5f) return steps;
      falling = y < last;
      last = y;
      ++steps;
    }
    world.Step(1);
  }
  return -1;
}

TEST_F(PreviewStage, FirstSwingFromRestIs627StepsAndAFullOneIs836) {
  ui->OpenCustomize();  // stops the start-up swing and levels the body
  engine::Transform* body = gm->previewCopter.Get();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->localPosition(), glm::vec3(0.0f));
  // The new swing takes its first step at once, climbing, and one step a frame after.
  ui->LoadMainFromCustomization();
  EXPECT_GT(body->localPosition().y, 0.0f);
  EXPECT_EQ(SwingSteps(*world, *body, 0.0f), 627);
  // The next one began with the climb that ended the count: one step already taken.
  const float start = body->localPosition().y;
  EXPECT_EQ(SwingSteps(*world, *body, start) + 1, 836);
}

TEST_F(PreviewStage, TheShopSnapsTheBodyLevelAndNarrowsTheBackdrop) {
  world->Step(90);  // mid-swing
  engine::Transform* body = gm->previewCopter.Get();
  ASSERT_NE(body->localPosition().y, 0.0f);
  ui->OpenCustomize();
  EXPECT_EQ(body->localPosition(), glm::vec3(0.0f));
  EXPECT_NEAR(body->localEulerAngles().z, 0.0f, 1e-4f);
  ASSERT_NE(PreviewCarousel::instance, nullptr);
  EXPECT_EQ(PreviewCarousel::instance->quad()->localScale(), glm::vec3(10.0f, 2.5f, 1.0f));
  world->Step(30);
  EXPECT_EQ(body->localPosition().y, 0.0f);  // no swing on the shop
  ui->LoadMainFromCustomization();
  EXPECT_EQ(PreviewCarousel::instance->quad()->localScale(), glm::vec3(10.0f, 10.0f, 1.0f));
}

TEST_F(PreviewStage, TheRotorsTurnAndANewBodyIsPickedUp) {
  auto spinner = [&] { return gm->previewCopter->Find("Body/Rotor"); };
  ASSERT_NE(spinner(), nullptr);
  const glm::quat before = spinner()->localRotation();
  world->Step(3);
  EXPECT_NE(spinner()->localRotation(), before);
  gm->ChangeBody(*gm->customBodies.back(), false);
  world->Step(3);
  const glm::quat fresh = spinner()->localRotation();
  world->Step(2);
  EXPECT_NE(spinner()->localRotation(), fresh);
}

TEST_F(PreviewStage, TheStageTravelsAndWrapsBackHome) {
  engine::GameObject* stage = world->Find("PreviewStage");
  ASSERT_NE(stage, nullptr);
  auto* loop = stage->GetComponent<PreviewLoop>();
  ASSERT_NE(loop, nullptr);
  EXPECT_FLOAT_EQ(loop->speed, gm->speedCurve.Evaluate(1.0f));
  const float x0 = stage->transform().position().x;
  world->Step(1);
  EXPECT_NEAR(stage->transform().position().x - x0, loop->speed * 30.0f / 60.0f, 1e-4f);

  stage->transform().SetPosition({299.99f, 4.0f, 7.0f});
  world->Step(1);  // still on this side: it only moves on
  EXPECT_GT(stage->transform().position().x, 300.0f);
  world->Step(1);  // back home, then one frame's travel
  const glm::vec3 p = stage->transform().position();
  EXPECT_NEAR(p.x, loop->speed * 30.0f / 60.0f, 1e-4f);
  EXPECT_EQ(p.y, 0.0f);
  EXPECT_EQ(p.z, -300.0f);
}

TEST(PreviewImageFit, ThePictureIsCutToTheBoxShapeAroundItsMiddle) {
  const struct {
    float box, picture, zoom;
  } cases[] = {{16.0f / 9.0f, 1.0f, 1.0f},    {20.0f / 9.0f, 1.0f, 1.0f},
               {9.0f / 16.0f, 1.0f, 1.0f},    {410.0f / 520.0f, 1.0f, 2.0f},
               {900.0f / 700.0f, 1.0f, 2.0f}, {1.0f, 1.0f, 1.0f},
               {1.0f, 16.0f / 9.0f, 1.0f},    {3.0f, 16.0f / 9.0f, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "box " << c.box << ", picture " << c.picture << ", zoom " << c.zoom);
    const glm::vec4 uv = PreviewImage::FitUv(c.box, c.picture, c.zoom);
    EXPECT_NEAR(uv.z * c.picture / uv.w, c.box, 1e-4f) << "undistorted";
    EXPECT_NEAR(std::max(uv.z, uv.w), 1.0f / c.zoom, 1e-6f) << "as much of the picture as fits";
    EXPECT_NEAR(uv.x + uv.z * 0.5f, 0.5f, 1e-6f);
    EXPECT_NEAR(uv.y + uv.w * 0.5f, 0.5f, 1e-6f);
  }
}

}  // namespace
}  // namespace aerolune::test
