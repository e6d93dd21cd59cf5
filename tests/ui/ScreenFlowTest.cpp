// The screen flow row by row through scripted taps and keys: menu, run, game
// over, restart, customize and back, pause and continue, the back key on every
// screen, the application pause, and what the labels show on the way.
// Relies on UiWorld (the real content and scene, headless).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Transform.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/ui/UiWorld.h"
#include "ui/Confirmation.h"
#include "ui/MainMenuController.h"

namespace aerolune::test {
namespace {

using ScreenFlow = UiWorld;

std::string TextAt(View* screen, const char* path) {
  engine::Transform* t = screen->transform().Find(path);
  auto* label = t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
  return label ? label->text : "<missing>";
}

TEST_F(ScreenFlow, StartsOnTheMainMenuUnderTheGemOverlay) {
  EXPECT_EQ(Screen(), "Main Menu");
  EXPECT_EQ(ui->currentUI, UIType::MainMenu);
  ASSERT_TRUE(ui->canvas);
  // The overlay was made before any screen and so is drawn above them all.
  engine::Transform& canvas = ui->canvas->transform();
  EXPECT_EQ(canvas.GetChild(canvas.childCount() - 1)->gameObject().name(), "Global");
  EXPECT_EQ(ui->gemTotal->text, "20");
  EXPECT_EQ(ui->gemAdded->alpha, 0.0f);
  ASSERT_NE(ui->gemIcon(), nullptr);
  EXPECT_TRUE(world->log().Errors().empty()) << world->log().Errors().front();
}

TEST_F(ScreenFlow, MenuRunGameOverRestartAndAgain) {
  RunUntilGameOver();
  EXPECT_EQ(ui->currentUI, UIType::GameScreen);  // game over leaves it
  const int final = gm->score;
  EXPECT_EQ(TextAt(ui->gameover(), "Score"), std::to_string(final));
  EXPECT_EQ(TextAt(ui->gameover(), "Best Score"), "最佳: " + std::to_string(gm->highscore));

  Click("Game Over/TapHint");  // any tap that no button takes restarts
  EXPECT_EQ(Screen(), "Main Menu");
  EXPECT_EQ(ui->currentUI, UIType::MainMenu);
  EXPECT_FALSE(gm->playing);

  // The new run shows the last score until the manager's first update.
  gm->StartGame();
  EXPECT_EQ(ui->scoreTotal->text, std::to_string(final));
  world->Step(70);
  EXPECT_NE(ui->scoreTotal->text, std::to_string(final));
  ASSERT_TRUE(world->StepUntil([&] { return Screen() == "Game Over"; }, 60 * 20));
  // Written again at every showing.
  EXPECT_EQ(TextAt(ui->gameover(), "Score"), std::to_string(gm->score));
}

TEST_F(ScreenFlow, CustomizeAndBackReusesTheScreenAndItsOneExitListener) {
  Click("Main Menu/Buttons/Customize");
  EXPECT_EQ(Screen(), "Customize Screen");
  EXPECT_EQ(ui->currentUI, UIType::MainMenu);
  View* first = ui->customize();
  auto* exit = first->transform().Find("Exit")->gameObject().GetComponent<engine::Button>();
  Click("Customize Screen/Exit");
  EXPECT_EQ(Screen(), "Main Menu");
  Click("Main Menu/Buttons/Customize");
  EXPECT_EQ(ui->customize(), first);
  EXPECT_EQ(exit->onClick.listenerCount(), 1u);
  EXPECT_TRUE(world->log().Contains("OpenOpenCustomize"));
  Click("Customize Screen/Exit");
  EXPECT_TRUE(world->log().Contains("OpenLoadMainFromCustomization"));
  EXPECT_EQ(Screen(), "Main Menu");
}

TEST_F(ScreenFlow, TheConfirmationLiesOverTheCurrentScreenAndLeavesIt) {
  Click("Main Menu/Buttons/Customize");
  int bought = 0;
  ui->loadConfirmationScreen([&] { ++bought; });
  world->Step(1);
  EXPECT_EQ(Screen(), "Customize Screen");
  engine::Transform& canvas = ui->canvas->transform();
  EXPECT_EQ(&canvas.GetChild(canvas.childCount() - 1)->gameObject(),
            &ui->confirmation()->gameObject());
  Click("Confirmation/Panel/Confirm");
  EXPECT_EQ(bought, 1);
  EXPECT_FALSE(ui->confirmation()->Visibility());
  EXPECT_EQ(Screen(), "Customize Screen");
}

TEST_F(ScreenFlow, BackKeyPausesOnlyARunInPlay) {
  // Menu and customize: nothing.
  Back();
  EXPECT_EQ(Screen(), "Main Menu");
  Click("Main Menu/Buttons/Customize");
  Back();
  EXPECT_EQ(Screen(), "Customize Screen");
  Click("Customize Screen/Exit");

  // Game screen: pause, frozen.
  Click("Main Menu/ScreenButton");
  world->Step(5);
  Back();
  EXPECT_EQ(Screen(), "Pause");
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  const float frozenY = gm->playerController->transform().position().y;
  world->Step(30);
  EXPECT_EQ(gm->playerController->transform().position().y, frozenY);
  // Pause again: still paused.
  Back();
  EXPECT_EQ(Screen(), "Pause");
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  Click("Pause/Resume");
  EXPECT_EQ(Screen(), "Game Screen");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(ui->currentUI, UIType::GameScreen);

  // Exploding and game over: nothing.
  ASSERT_TRUE(world->StepUntil(
      [&] {
        return gm->playerController && gm->playerController->playerState == PlayerState::Dead;
      },
      60 * 20));
  Back();
  EXPECT_EQ(Screen(), "Game Screen");
  ASSERT_TRUE(world->StepUntil([&] { return Screen() == "Game Over"; }, 120));
  Back();
  EXPECT_EQ(Screen(), "Game Over");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ScreenFlow, ThePauseButtonAndTheApplicationPauseActAsTheBackKey) {
  Click("Main Menu/ScreenButton");
  Click("Game Screen/PauseButton");
  EXPECT_EQ(Screen(), "Pause");
  Click("Pause/Resume");
  EXPECT_EQ(Screen(), "Game Screen");
  Script("pause\nresume");
  EXPECT_EQ(Screen(), "Pause");
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
}

TEST_F(ScreenFlow, ReviveShowsTheFrozenContinueScreenAndItsButtonResumes) {
  RunUntilGameOver();
  const glm::vec3 death = gm->playerDeathPos;
  ui->Revive();
  world->Step(1);
  EXPECT_EQ(Screen(), "Continue");
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(ui->revived);
  EXPECT_EQ(ui->currentUI, UIType::GameScreen);  // MainMenu, then StartGame's GameScreen
  ASSERT_TRUE(gm->playerController);
  EXPECT_EQ(gm->playerController->transform().position(), death);

  // The back key swaps continue for pause, whose button resumes.
  Back();
  EXPECT_EQ(Screen(), "Pause");
  Click("Pause/Resume");
  EXPECT_EQ(Screen(), "Game Screen");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  ASSERT_TRUE(world->StepUntil([&] { return Screen() == "Game Over"; }, 60 * 20));
  ui->Revive();
  world->Step(1);
  Click("Continue/Resume");
  EXPECT_EQ(Screen(), "Game Screen");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ScreenFlow, DoubleGemsStaysOnGameOverAndRemovesTheOfferForGood) {
  RunUntilGameOver();
  Click("Game Over/DoubleGems/Button");
  EXPECT_TRUE(ui->doublePressed());
  EXPECT_EQ(Screen(), "Game Over");
  // No gems this run: the bank is unchanged and the offer still goes.
  ASSERT_EQ(ui->gemsCollected, 0);
  ui->DoubleGems();
  EXPECT_EQ(gm->gems, 20);
  EXPECT_FALSE(ui->doublePressed());
  EXPECT_FALSE(ui->doubleGems->activeSelf());
  EXPECT_EQ(Screen(), "Game Over");
  Click("Game Over/TapHint");
  EXPECT_FALSE(ui->doublePressed());
}

TEST_F(ScreenFlow, DoubleGemsDoublesWhatTheRunCollected) {
  RunUntilGameOver();
  gm->AddToBank(7);
  ASSERT_EQ(ui->gemsCollected, 7);
  ui->DoubleGems();
  EXPECT_EQ(gm->gems, 20 + 7 + 7);
  EXPECT_EQ(ui->gemsCollected, 14);
  EXPECT_EQ(ui->gemTotal->text, "34");
}

TEST_F(ScreenFlow, ScoreAndGemsBeforeTheirLabelsCountButWriteNothing) {
  // Before the first game screen there is no score label.
  ASSERT_EQ(ui->scoreTotal.Get(), nullptr);
  ui->setScore(12);
  ui->setGems(99, 4);
  EXPECT_EQ(ui->gemsCollected, 4);
  EXPECT_EQ(ui->gemTotal->text, "99");
}

class StoredMute : public UiWorld {
 protected:
  void SetUp() override {
    // A data folder whose store already says "Mute" = 1.
    dir_ = (std::filesystem::temp_directory_path() / "aerolune-ui-mute").string();
    std::filesystem::remove_all(dir_);
    {
      auto prefs = engine::Preferences::Open(dir_);
      prefs->SetInt("Mute", 1);
    }
    options.dataDir = dir_;
    UiWorld::SetUp();
  }
  void TearDown() override {
    UiWorld::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

TEST_F(StoredMute, MutesOnceWhenTheMenuIsMadeAndNotOnLaterMenus) {
  auto* menu = ui->main();
  EXPECT_EQ(menu->muteImage->sprite, menu->muted);
  EXPECT_EQ(gm->code, 1);  // the automatic toggle counts
  RunUntilGameOver();
  Click("Game Over/TapHint");
  EXPECT_EQ(Screen(), "Main Menu");
  EXPECT_EQ(menu->muteImage->sprite, menu->muted);
  EXPECT_EQ(engine::Preferences::Instance().GetInt("Mute", 0), 1);
}

}  // namespace
}  // namespace aerolune::test
