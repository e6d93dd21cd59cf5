// The Android helper bridge: moments and reward requests sent, rewards
// answered once through the message mechanism, custom reward counts, and a
// missing helper. Relies on a recording helper installed through the interop factory.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/android/AndroidHelper.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "services/SendMsgAndroidUtil.h"
#include "tests/support/LogCapture.h"

namespace {

using aerolune::SendMsgAndroidUtil;

struct Recording : engine::AndroidHelper {
  std::vector<std::string>* sent;
  explicit Recording(std::vector<std::string>* s) : sent(s) {}
  void invoke(const std::string& m) override { sent->push_back(m); }
};

class AndroidBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    aerolune::RegisterEverything();  // the bridge answers through a registered message
    engine::Time::Reset();
    engine::AndroidInterop::SetFactory(
        [this](const std::string&) { return std::make_unique<Recording>(&sent); });
  }
  void TearDown() override { engine::AndroidInterop::SetFactory(nullptr); }
  // The helper answers the way a phone does: by name, on "Util".
  void Answer(const std::string& key) { scene.SendMessage("Util", "GetAndroidMsg", key); }

  std::vector<std::string> sent;
  aerolune::test::LogCapture log;
  engine::Scene scene;
};

TEST_F(AndroidBridgeTest, MomentsAndRewardRequestsReachTheHelper) {
  SendMsgAndroidUtil::ClickOpenUIBtn("StartGame", true);
  SendMsgAndroidUtil::ClickOpenUIBtn("Customize", false);
  SendMsgAndroidUtil::ClickWatchAdBtn("", [] {});  // an empty type asks for nothing
  SendMsgAndroidUtil::ClickWatchAdBtn("revive", [] {});
  EXPECT_EQ(sent, (std::vector<std::string>{"OpenStartGame", "CloseCustomize", "Rewardrevive"}));
  EXPECT_NE(scene.Find("Util"), nullptr);
}

TEST_F(AndroidBridgeTest, ARewardReportedTwiceRunsItsListenerOnce) {
  int paid = 0;
  SendMsgAndroidUtil::ClickWatchAdBtn("AddBuck", [&] { paid += 10; });
  Answer("RewardAddBuck");
  Answer("RewardAddBuck");
  EXPECT_EQ(paid, 10);
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{"参数异常或未注册Action:RewardAddBuck"}));
}

TEST_F(AndroidBridgeTest, ARepeatedRequestLeavesOneListenerPending) {
  int first = 0, second = 0;
  SendMsgAndroidUtil::ClickWatchAdBtn("AddBuck", [&] { ++first; });
  SendMsgAndroidUtil::ClickWatchAdBtn("AddBuck", [&] { ++second; });
  Answer("RewardAddBuck");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  EXPECT_FALSE(SendMsgAndroidUtil::IsPending("RewardAddBuck"));
}

TEST_F(AndroidBridgeTest, CustomRewardCounts) {
  std::vector<int> paid;
  SendMsgAndroidUtil::Instance();
  SendMsgAndroidUtil::custRewardAct = [&](int n) { paid.push_back(n); };
  struct Case {
    const char* text;
    const char* error;  // empty: no error
  };
  for (const Case& c :
       {Case{"gem5", ""}, Case{"12", ""}, Case{"mm3", ""}, Case{"gem", "未添加数量!"},
        Case{"m0", "数量异常:0"}, Case{"m-2", "数量异常:-2"}, Case{"mx1", "数量异常:x1"}}) {
    log.sink().Clear();
    SendMsgAndroidUtil::CustomReward(c.text);
    const auto errors = log.Errors();
    if (*c.error)
      EXPECT_EQ(errors, std::vector<std::string>{c.error}) << c.text;
    else
      EXPECT_TRUE(errors.empty()) << c.text;
  }
  EXPECT_EQ(paid, (std::vector<int>{5, 12, 3}));
}

TEST_F(AndroidBridgeTest, WithoutAHelperNothingIsSentAndNoRewardArrives) {
  engine::AndroidInterop::SetFactory(
      [](const std::string&) -> std::unique_ptr<engine::AndroidHelper> {
        throw std::runtime_error("no Java here");
      });
  bool paid = false;
  SendMsgAndroidUtil::ClickWatchAdBtn("revive", [&] { paid = true; });
  EXPECT_FALSE(SendMsgAndroidUtil::HasHelper());
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(paid);
}

}  // namespace

namespace {

// The desktop stand-in answers reward requests after the configured delay,
// on the unscaled clock, or never with a negative delay.
TEST(DesktopAndroidHelperTest, AnswersRewardsAfterTheDelayOrNever) {
  aerolune::RegisterEverything();  // the helper answers through a registered message
  struct Case {
    const char* delay;
    int framesAt10Hz;
    bool paid;
  };
  for (const Case& c : {Case{"0.5", 4, false}, Case{"0.5", 6, true}, Case{"-1", 100, false}}) {
    engine::Time::Reset();
    engine::Settings::Instance().Set("android.rewardDelay", c.delay);
    aerolune::test::LogCapture log;
    engine::Scene scene;
    bool paid = false;
    SendMsgAndroidUtil::ClickWatchAdBtn("revive", [&] { paid = true; });
    engine::Time::SetTimeScale(0.0f);  // the game-over screen may freeze the game
    for (int i = 0; i < c.framesAt10Hz; ++i) scene.Frame(0.1f);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(paid, c.paid) << c.delay << " after " << c.framesAt10Hz;
    EXPECT_TRUE(log.Contains("Android helper: Rewardrevive"));
  }
  engine::Settings::Instance().Set("android.rewardDelay", "2");
}

}  // namespace
