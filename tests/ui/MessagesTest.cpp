// The ring message and the gem pop-up frame by frame: texts, fades, the rise
// and its reset, two overlapping messages and pop-ups, the fixed "+ 3", a
// credit after the game over, and both standing still while time does.
// Relies on UiWorld at 60 frames a second.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "tests/ui/UiWorld.h"

namespace aerolune::test {
namespace {

class Messages : public UiWorld {
 protected:
  void SetUp() override {
    UiWorld::SetUp();
    Click("Main Menu/ScreenButton");  // makes the game screen and its message
    ASSERT_TRUE(ui->message);
  }
  engine::RectTransform& MessageRect() {
    return *ui->message->GetComponent<engine::RectTransform>();
  }
  engine::RectTransform& PopupRect() {
    return *ui->gemAdded->GetComponent<engine::RectTransform>();
  }
  std::string PopupText() { return ui->gemAdded->GetComponent<engine::RichText>()->text; }
};

TEST_F(Messages, ARingMessageShowsHoldsFadesAndRisesBack) {
  const glm::vec2 home = MessageRect().anchoredPosition;
  ui->StreakMessage(7, "完美");
  EXPECT_EQ(ui->messageWords->text, "完美");
  EXPECT_EQ(ui->messageNumbers->text, "+7");
  EXPECT_EQ(ui->message->alpha, 1.0f);
  world->Step(10);  // inside the quarter second: full, and rising 2 a frame from the start
  EXPECT_EQ(ui->message->alpha, 1.0f);
  EXPECT_FLOAT_EQ(MessageRect().anchoredPosition.y, home.y - 22.0f);
  world->Step(8);
  EXPECT_LT(ui->message->alpha, 1.0f);
  // Past its pop, the word stands at its own size.
  EXPECT_FLOAT_EQ(ui->messageWords->transform().localScale().x, 1.0f);
  // 1 / 0.025 = 40 fading frames after the hold.
  ASSERT_TRUE(world->StepUntil([&] { return ui->message->alpha <= 0.0f; }, 60));
  world->Step(1);
  EXPECT_EQ(MessageRect().anchoredPosition, home);
}

TEST_F(Messages, ALaterMessageTakesOverAndBothFadesRun) {
  const glm::vec2 home = MessageRect().anchoredPosition;
  ui->StreakMessage(5, "不错");
  world->Step(20);
  const glm::vec2 found = MessageRect().anchoredPosition;
  ui->StreakMessage(6, "漂亮");
  EXPECT_EQ(ui->messageWords->text, "漂亮");
  EXPECT_EQ(ui->message->alpha, 1.0f);
  world->Step(1);
  const float a0 = ui->message->alpha;
  world->Step(1);
  EXPECT_NEAR(a0 - ui->message->alpha, 0.025f, 1e-4f);  // the first fade only
  world->Step(16);                                      // the second hold is over too
  const float a1 = ui->message->alpha;
  world->Step(1);
  EXPECT_NEAR(a1 - ui->message->alpha, 0.05f, 1e-4f);  // twice per frame
  ASSERT_TRUE(world->StepUntil([&] { return ui->message->alpha <= 0.0f; }, 60));
  world->Step(2);
  // Each rise put back what it found; the later one ran last.
  EXPECT_EQ(MessageRect().anchoredPosition, found);
  EXPECT_NE(found, home);
}

TEST_F(Messages, AGemPopUpCreditsWhenFaded) {
  const int bank = gm->gems;
  ui->GainGem();
  EXPECT_EQ(PopupText(), "+ 1");
  EXPECT_EQ(PopupRect().anchoredPosition, glm::vec2(UIManager::kGemPopupX, UIManager::kGemPopupY));
  EXPECT_EQ(ui->gemAdded->alpha, 1.0f);
  world->Step(2);  // the 0.05 s hold
  EXPECT_EQ(ui->gemAdded->alpha, 1.0f);
  world->Step(2);
  EXPECT_LT(ui->gemAdded->alpha, 1.0f);
  world->Step(50);
  EXPECT_LT(PopupRect().anchoredPosition.y, UIManager::kGemPopupY);  // rising
  EXPECT_EQ(gm->gems, bank);
  ASSERT_TRUE(world->StepUntil([&] { return gm->gems != bank; }, 80));
  EXPECT_LE(ui->gemAdded->alpha, 0.0f);
  EXPECT_EQ(gm->gems, bank + 1);
  EXPECT_EQ(ui->gemsCollected, 1);
}

// Phone and tablet shapes, held sideways and upright.
constexpr struct {
  int w, h;
} kShapes[] = {{1920, 1080}, {2400, 1080}, {1080, 1920}, {1080, 2340}, {1536, 2048}};

TEST_F(Messages, TheGemPopUpStaysOnScreenWhileItShowsAtEveryShape) {
  for (const auto& shape : kShapes) {
    const std::string where = std::to_string(shape.w) + "x" + std::to_string(shape.h);
    ui->GainGem();
    const engine::UIRect whole{0, 0, static_cast<float>(shape.w), static_cast<float>(shape.h)};
    int shown = 0;
    while (ui->gemAdded->alpha > 0.0f && shown < 200) {
      ui->canvas->Layout(shape.w, shape.h);
      const engine::UIRect r = PopupRect().screenRect();
      ASSERT_TRUE(whole.Contains(r.min()) && whole.Contains(r.max()))
          << where << " frame " << shown << " at " << r.x << "," << r.y;
      world->Step(1);
      ++shown;
    }
    EXPECT_GT(shown, 60) << where;
    world->Step(2);
  }
}

TEST_F(Messages, TwoOverlappingPopUpsEachCreditTheirOwnGems) {
  const int bank = gm->gems;
  gm->specialStreak = 4;  // the first is a "+ 3"
  ui->GainGem();
  EXPECT_EQ(PopupText(), "+ 3");
  world->Step(30);
  gm->specialStreak = 5;  // and stays one, although this no longer would be
  ui->GainGem();
  EXPECT_EQ(PopupText(), "+ 1");
  EXPECT_EQ(PopupRect().anchoredPosition, glm::vec2(UIManager::kGemPopupX, UIManager::kGemPopupY));
  EXPECT_EQ(ui->gemAdded->alpha, 1.0f);
  // Both fade the one pop-up, so they reach 0 within a frame of each other.
  ASSERT_TRUE(world->StepUntil([&] { return gm->gems != bank; }, 200));
  world->Step(1);
  EXPECT_EQ(gm->gems, bank + 3 + 1);
  EXPECT_EQ(ui->gemsCollected, 4);
  world->Step(60);
  EXPECT_EQ(gm->gems, bank + 4);
}

TEST_F(Messages, TheFourthCentrePassInARowPopsAGem) {
  const int bank = gm->gems;
  for (int i = 0; i < 4; ++i) gm->AddToScore(5);
  EXPECT_EQ(ui->messageNumbers->text, "+8");
  EXPECT_EQ(PopupText(), "+ 1");
  ASSERT_TRUE(world->StepUntil([&] { return gm->gems == bank + 1; }, 200));
}

TEST_F(Messages, APopUpCreditingAfterTheGameOverOpensIsNotInItsNumber) {
  ui->GainGem();
  ui->GameOver();
  EXPECT_EQ(ui->doubleGemsDisplay->text, "0");
  world->Step(120);
  EXPECT_EQ(ui->gemsCollected, 1);
  EXPECT_EQ(ui->doubleGemsDisplay->text, "0");
}

TEST_F(Messages, ACrashFlashesTheScreenAndTheFlashIsGoneBeforeTheGameOver) {
  engine::Transform* node = ui->canvas->transform().Find("Global/ImpactFlash");
  ASSERT_NE(node, nullptr);
  auto* flash = node->gameObject().GetComponent<engine::Image>();
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->color.a, 0.0f);
  ui->canvas->Layout(1080, 1920);
  const engine::UIRect r = flash->rectTransform()->screenRect();
  EXPECT_EQ(r.width * r.height, 1080.0f * 1920.0f);  // over the whole screen at any shape
  ASSERT_TRUE(world->StepUntil(
      [&] { return gm->playerController->playerState == PlayerState::Dead; }, 60 * 20));
  EXPECT_GT(flash->color.a, 0.4f);
  ASSERT_TRUE(world->StepUntil([&] { return Screen() == "Game Over"; }, 120));
  EXPECT_EQ(flash->color.a, 0.0f);
}

TEST_F(Messages, EverythingStandsStillWhileTimeDoes) {
  ui->StreakMessage(5, "好");
  ui->GainGem();
  world->Step(30);
  const float message = ui->message->alpha, popup = ui->gemAdded->alpha;
  engine::Time::SetTimeScale(0.0f);
  world->Step(60);
  EXPECT_EQ(ui->message->alpha, message);
  EXPECT_EQ(ui->gemAdded->alpha, popup);
  engine::Time::SetTimeScale(1.0f);
  world->Step(2);
  EXPECT_LT(ui->gemAdded->alpha, popup);
}

}  // namespace
}  // namespace aerolune::test
