// The revive countdown started by the game-over screen: offered at full
// opacity with a running ring that then fades, and withheld (invisible and
// tap-through) for a low score, after a revive, and with no video loaded.
// Taps on the offer ask for the revive; elsewhere they restart. Relies on UiWorld.
#include <gtest/gtest.h>

#include "engine/ads/AdSdk.h"
#include "engine/android/DesktopAndroidHelper.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/PlayerController.h"
#include "game/StageManager.h"
#include "services/AdHelper.h"
#include "services/SendMsgAndroidUtil.h"
#include "services/ThirdPartyHelper.h"
#include "tests/ui/UiWorld.h"

namespace aerolune::test {
namespace {

class ReviveTimer : public UiWorld {
 protected:
  // A run that crashes with the given score on the board.
  void GameOverWithScore(int score) {
    Click("Main Menu/ScreenButton");
    ASSERT_TRUE(world->StepUntil([&] { return Screen() == "Game Over"; }, 60 * 20));
    gm->score = score;
    // Show the screen again with that score, as its own opening does.
    ui->GameOver();
  }
  engine::CanvasGroup& Group() { return *ui->revive->GetComponent<engine::CanvasGroup>(); }
  int LinesWith(std::string_view fragment) {
    int n = 0;
    for (const engine::LogLine& line : world->log().sink().Lines())
      n += line.text.find(fragment) != std::string::npos ? 1 : 0;
    return n;
  }
};

TEST_F(ReviveTimer, OfferedAtTenCountsDownThenFades) {
  GameOverWithScore(10);
  EXPECT_EQ(Group().alpha, 1.0f);
  EXPECT_TRUE(Group().blocksRaycasts);
  EXPECT_EQ(ui->timer->fillAmount, 1.0f);
  world->Step(6);  // the 0.08 s before the ring moves
  EXPECT_LT(ui->timer->fillAmount, 1.0f);
  // 302 steps of 0.003321, one a frame.
  int frames = 0;
  while (ui->timer->fillAmount > 0.0f && frames < 400) {
    world->Step(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 302, 3);
  world->Step(1);
  EXPECT_FALSE(Group().blocksRaycasts);
  EXPECT_LT(Group().alpha, 1.0f);
  world->Step(60);
  EXPECT_LE(Group().alpha, 0.0f);
  EXPECT_EQ(Screen(), "Game Over");
}

struct Withheld {
  const char* name;
  int score;
  bool revivedBefore;
  bool video;
};

class ReviveWithheld : public ReviveTimer, public ::testing::WithParamInterface<Withheld> {};

TEST_P(ReviveWithheld, InvisibleAndTapThrough) {
  const Withheld& c = GetParam();
  // A phone without a loaded rewarded video is the no-video case.
  if (!c.video) engine::Input::SetPlatformOverride(engine::Platform::Android);
  GameOverWithScore(c.score);
  if (c.revivedBefore) {
    ui->Revive();
    world->Step(1);
    Click("Continue/Resume");
    ASSERT_TRUE(world->StepUntil([&] { return Screen() == "Game Over"; }, 60 * 20));
    gm->score = c.score;
    ui->GameOver();
  }
  EXPECT_EQ(Group().alpha, 0.0f);
  EXPECT_FALSE(Group().blocksRaycasts);
  // A tap on the hidden offer reaches the screen behind it and restarts.
  Click("Game Over/Revive/Button");
  EXPECT_FALSE(ui->revivePressed());
  EXPECT_EQ(Screen(), "Main Menu");
}

INSTANTIATE_TEST_SUITE_P(Cases, ReviveWithheld,
                         ::testing::Values(Withheld{"ScoreNine", 9, false, true},
                                           Withheld{"AfterARevive", 50, true, true},
                                           Withheld{"NoVideo", 50, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReviveTimer, ATapOnTheShownOfferAsksForTheReviveAndStopsTheRing) {
  GameOverWithScore(40);
  world->Step(30);
  Click("Game Over/Revive/Button");
  EXPECT_TRUE(ui->revivePressed());
  EXPECT_EQ(Screen(), "Game Over");
  EXPECT_TRUE(SendMsgAndroidUtil::IsPending("Rewardrevive"));
  const float fill = ui->timer->fillAmount;
  world->Step(20);
  EXPECT_EQ(ui->timer->fillAmount, fill);
  // A tap on the offer's panel but not its button neither restarts nor asks again.
  Click("Game Over/Revive/Label");
  EXPECT_EQ(Screen(), "Game Over");
  // The helper's reward revives.
  SendMsgAndroidUtil::DispatchRewardEvent("Rewardrevive");
  world->Step(1);
  EXPECT_EQ(Screen(), "Continue");
  EXPECT_FALSE(ui->revivePressed());
  EXPECT_TRUE(ui->revived);
}

TEST_F(ReviveTimer, TheRingStopsWhenTheScreenCloses) {
  GameOverWithScore(40);
  world->Step(40);
  Click("Game Over/TapHint");  // outside the offer: restart
  ASSERT_EQ(Screen(), "Main Menu");
  const float fill = ui->timer->fillAmount;
  world->Step(30);
  EXPECT_EQ(ui->timer->fillAmount, fill);
  EXPECT_FALSE(ui->revivePressed());
}

// One tap asks both the ad SDK and the Android helper; whichever pays first revives, and the
// other's answer neither revives again nor turns into the plain 10-gem reward.
class OneRevivePerOffer : public ReviveTimer, public ::testing::WithParamInterface<bool> {};

TEST_P(OneRevivePerOffer, TheSecondAnswerIsIgnored) {
  const bool helperFirst = GetParam();
  GameOverWithScore(40);
  world->Step(30);
  Click("Game Over/Revive/Button");
  ASSERT_TRUE(ui->revivePressed());
  const int gems = gm->gems;
  auto sdkPays = [] {
    engine::AdSdk::Instance().events().rewardedVideoReceivedReward.Emit(
        ThirdPartyHelper::instance->adHelper()->FirstRewardedVideoUnit(), "revive", 1.0f);
  };
  auto helperPays = [] { SendMsgAndroidUtil::DispatchRewardEvent("Rewardrevive"); };
  if (helperFirst)
    helperPays();
  else
    sdkPays();
  world->Step(1);
  ASSERT_EQ(Screen(), "Continue");
  const engine::Ref<PlayerController> revivedCopter = gm->playerController;
  ASSERT_TRUE(revivedCopter);
  if (helperFirst)
    sdkPays();
  else
    helperPays();
  world->Step(1);
  EXPECT_EQ(gm->playerController, revivedCopter) << "a second helicopter was spawned";
  EXPECT_EQ(gm->gems, gems);
  EXPECT_EQ(Screen(), "Continue");
  EXPECT_TRUE(world->log().Contains("already revived; the other reward is ignored"));
  EXPECT_TRUE(world->log().Errors().empty()) << world->log().Errors().front();
}

INSTANTIATE_TEST_SUITE_P(Orders, OneRevivePerOffer, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "HelperFirst" : "SdkFirst"; });

// A reward that comes after the player has left its game-over screen answers nothing that is
// still on offer: the menu, a new run or the next game-over screen stay as they are.
enum class Payer { Helper, Sdk };
enum class PaidOn { Menu, NewRun, NextGameOver };

struct LateReward {
  const char* name;
  Payer payer;
  PaidOn paidOn;
};

// The desktop helper stays silent until the test answers for it.
class LateRevive : public ReviveTimer, public ::testing::WithParamInterface<LateReward> {
 protected:
  LateRevive() { options.settings.emplace_back("android.rewardDelay", "-1"); }
};

TEST_P(LateRevive, IsIgnoredWithOneLine) {
  const LateReward& c = GetParam();
  GameOverWithScore(40);
  world->Step(30);
  Click("Game Over/Revive/Button");  // asks the ad SDK and the Android helper alike
  ASSERT_TRUE(ui->revivePressed());
  Click("Game Over/TapHint");
  ASSERT_EQ(Screen(), "Main Menu");
  if (c.paidOn != PaidOn::Menu) {
    Click("Main Menu/ScreenButton");
    ASSERT_EQ(Screen(), "Game Screen");
    world->Step(20);
  }
  if (c.paidOn == PaidOn::NextGameOver) {
    ASSERT_TRUE(world->StepUntil([&] { return Screen() == "Game Over"; }, 60 * 20));
    ASSERT_EQ(gm->playerController, nullptr);
  }
  const std::string screen = Screen();
  const engine::Ref<PlayerController> copter = gm->playerController;
  const int gems = gm->gems;
  const int score = gm->score;
  const int columns = gm->stageManager->currentX;

  if (c.payer == Payer::Helper)
    engine::DesktopAndroidHelper::Answer("Rewardrevive");
  else
    engine::AdSdk::Instance().events().rewardedVideoReceivedReward.Emit(
        ThirdPartyHelper::instance->adHelper()->FirstRewardedVideoUnit(), "revive", 1.0f);
  world->Step(1);

  EXPECT_EQ(Screen(), screen);
  EXPECT_EQ(gm->playerController, copter) << "a helicopter was revived or replaced";
  EXPECT_FALSE(ui->revived);
  EXPECT_EQ(gm->gems, gems) << "the reward turned into another one";
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  if (c.paidOn == PaidOn::NewRun) {
    EXPECT_GE(gm->score, score);
    EXPECT_GE(gm->stageManager->currentX, columns) << "the corridor was rebuilt";
    EXPECT_EQ(gm->missedRings, 0);
  }
  EXPECT_EQ(LinesWith("came after its game-over screen had gone"), 1);
  EXPECT_TRUE(world->log().Errors().empty()) << world->log().Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LateRevive,
    ::testing::Values(LateReward{"HelperOnTheMenu", Payer::Helper, PaidOn::Menu},
                      LateReward{"HelperInTheNextRun", Payer::Helper, PaidOn::NewRun},
                      LateReward{"HelperOnTheNextGameOver", Payer::Helper, PaidOn::NextGameOver},
                      LateReward{"SdkOnTheMenu", Payer::Sdk, PaidOn::Menu},
                      LateReward{"SdkInTheNextRun", Payer::Sdk, PaidOn::NewRun},
                      LateReward{"SdkOnTheNextGameOver", Payer::Sdk, PaidOn::NextGameOver}),
    [](const auto& info) { return std::string(info.param.name); });

// A revive asked of the video that never paid does not swallow the reward of a later screen's
// double-gems video.
TEST_F(LateRevive, AnUnpaidReviveOfAnEarlierScreenLeavesALaterDoublingAlone) {
  GameOverWithScore(40);
  world->Step(30);
  Click("Game Over/Revive/Button");
  Click("Game Over/TapHint");
  ASSERT_EQ(Screen(), "Main Menu");
  Click("Main Menu/ScreenButton");
  ASSERT_TRUE(world->StepUntil([&] { return Screen() == "Game Over"; }, 60 * 20));
  ui->gemsCollected = 7;
  Click("Game Over/DoubleGems/Button");
  ASSERT_TRUE(ui->doublePressed());
  const int gems = gm->gems;
  engine::AdSdk::Instance().events().rewardedVideoReceivedReward.Emit(
      ThirdPartyHelper::instance->adHelper()->FirstRewardedVideoUnit(), "double", 1.0f);
  world->Step(1);
  EXPECT_EQ(gm->gems, gems + 7);
  EXPECT_FALSE(ui->doublePressed());
  EXPECT_FALSE(world->log().Contains("came after its game-over screen had gone"));
}

}  // namespace
}  // namespace aerolune::test
