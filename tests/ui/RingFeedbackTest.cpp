// A centre pass flown in the real scene: the contact that scores comes before the hoop, and
// the praise, its pop and the score's jump wait until the helicopter crosses the hoop's plane.
// Relies on the real scene through TestWorld and a small autopilot aiming at the ring.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "game/GameManager.h"
#include "game/InputManager.h"
#include "game/PlayerController.h"
#include "game/RingController.h"
#include "tests/support/TestWorld.h"
#include "ui/UIManager.h"

namespace aerolune::test {
namespace {

TEST(RingFeedback, ThePraiseAndScoreJumpShowWhenTheHelicopterCrossesTheHoop) {
  TestWorld world;
  ASSERT_TRUE(world.started());
  world.Step(1);
  GameManager& gm = *GameManager::instance;
  auto* ui = engine::RefCast<UIManager>(gm.uiManager).Get();
  ASSERT_NE(ui, nullptr);
  gm.StartGame();
  const float dt = 1.0f / 60.0f;
  world.Step(1, dt);
  RingController* ring = FirstActiveRing(world.scene());
  ASSERT_NE(ring, nullptr);
  const glm::vec3 ringAt = ring->transform().position();

  std::optional<float> contactX, shownX;
  std::string scoreAtContact;
  for (int frame = 0; frame < 60 * 60 && !shownX; ++frame) {
    PlayerController* p = gm.playerController.Get();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->playerState, PlayerState::Playing) << "hit a wall";
    if (p->transform().position().y + p->yVel() * 12.0f < ringAt.y) InputManager::RaiseOnClick();
    const int passes = gm.centrePasses;
    world.Step(1, dt);
    const float x = gm.playerController->transform().position().x;
    if (gm.centrePasses != passes && !contactX) {
      contactX = x;
      scoreAtContact = ui->scoreTotal->text;
    }
    if (ui->message->alpha > 0.0f) shownX = x;
    // Until the praise shows, the label keeps the number it had before the pass.
    if (contactX && !shownX) {
      EXPECT_EQ(ui->scoreTotal->text, scoreAtContact);
    }
  }
  ASSERT_TRUE(contactX) << "never passed the ring's centre";
  ASSERT_TRUE(shownX);
  EXPECT_LT(*contactX, ringAt.x) << "the contact came late enough to show nothing";
  EXPECT_GE(*shownX, ringAt.x);
  EXPECT_EQ(ui->scoreTotal->text, std::to_string(gm.score));
  // The word pops in below its size and the score pulses above it, both settling on 1.
  EXPECT_LT(ui->messageWords->transform().localScale().x, 1.0f);
  EXPECT_GT(ui->scoreTotal->transform().localScale().x, 1.0f);
  world.Step(30, dt);
  EXPECT_FLOAT_EQ(ui->messageWords->transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(ui->scoreTotal->transform().localScale().x, 1.0f);
}

}  // namespace
}  // namespace aerolune::test
