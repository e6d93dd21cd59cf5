// The local ad network: fill after the latency, fill failure and expiry, the interstitial that
// closes only after its wait, the rewarded video that pays and then closes, events in the SDK's
// order from the frame loop, the helper's reward road; and in the headless game, a doubling paid
// through the network's video while its overlay takes the taps.
// Relies on LocalAdNetwork in a bare live scene, and on TestWorld with ads.network=local.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/LocalAdNetwork.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Canvas.h"
#include "game/GameManager.h"
#include "services/SendMsgAndroidUtil.h"
#include "services/ThirdPartyHelper.h"
#include "tests/support/TestWorld.h"
#include "ui/UIManager.h"

namespace aerolune::test {
namespace {

// One frame at 60 frames a second; the times below turn into frame counts through it.
constexpr float kDt = 1.0f / 60.0f;
const std::string kInterstitial = "0000000000000000000000000000a001";
const std::string kVideo = "0000000000000000000000000000b002";

class LocalNetwork : public ::testing::Test {
 protected:
  // The clock is shared by the whole process, so each test sets it back before counting seconds.
  void SetUp() override { engine::Time::Reset(); }
  void TearDown() override { engine::AdSdk::SetInstance(nullptr); }

  // Takes the reference before the pointer is moved away; the object itself stays where it is on
  // the heap. A later Install or TearDown replaces the instance, and the reference must not be
  // used after that.
  engine::LocalAdNetwork& Install(engine::LocalAdNetwork::Options options = {}) {
    auto network = std::make_unique<engine::LocalAdNetwork>(options);
    engine::LocalAdNetwork& ref = *network;
    engine::AdSdk::SetInstance(std::move(network));
    Record(ref.events());
    return ref;
  }
  // Every event as "name unit" in the order it fired, with the frame it fired in.
  void Record(engine::AdEvents& e) {
    // Builds one recorder per event name. The trailing auto&&... swallows whatever else an event
    // passes, so the same recorder fits events with different arguments. The frame is read when
    // the event fires, not when it is subscribed.
    auto note = [this](const char* name) {
      return [this, name](const std::string& unit, auto&&...) {
        fired.push_back(std::string(name) + " " + unit);
        firedFrame.push_back(frame);
      };
    };
    e.sdkInitialized.Subscribe(note("initialised"));
    e.interstitialLoaded.Subscribe(note("interstitial loaded"));
    e.interstitialFailed.Subscribe(note("interstitial failed"));
    e.interstitialShown.Subscribe(note("interstitial shown"));
    e.interstitialClicked.Subscribe(note("interstitial clicked"));
    e.interstitialDismissed.Subscribe(note("interstitial dismissed"));
    e.interstitialExpired.Subscribe(note("interstitial expired"));
    e.rewardedVideoLoaded.Subscribe(note("video loaded"));
    e.rewardedVideoFailed.Subscribe(note("video failed"));
    e.rewardedVideoExpired.Subscribe(note("video expired"));
    e.rewardedVideoShown.Subscribe(note("video shown"));
    // Subscribed by hand because the error text belongs to what the tests compare; a missing text
    // is written as "-".
    e.rewardedVideoFailedToPlay.Subscribe(
        [this](const std::string& unit, const engine::AdError& error) {
          fired.push_back("video failed to play " + unit + ": " + error.value_or("-"));
          firedFrame.push_back(frame);
        });
    e.rewardedVideoReceivedReward.Subscribe(note("video reward"));
    e.rewardedVideoClosed.Subscribe(note("video closed"));
  }
  // Frames until the unscaled clock reaches `seconds` from now.
  void Run(float seconds) {
    // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number does not
    // lose one: 0.6 s gives 36 frames.
    const int frames = static_cast<int>(seconds / kDt + 0.5f);
    for (int i = 0; i < frames; ++i) Step();
  }
  void Step() {
    // Counted up before the frame runs, so events fired within it carry its own number, starting
    // at 1.
    ++frame;
    scene.Frame(kDt);
  }
  // Half a second is 30 frames, so the Run(0.6f) that follows a request, at 36 frames, is enough
  // to get its answer.
  engine::LocalAdNetwork::Options Quick() {
    engine::LocalAdNetwork::Options o;
    o.latency = 0.5f;
    return o;
  }

  engine::Scene scene;
  std::vector<std::string> fired;
  std::vector<int> firedFrame;
  int frame = 0;
};

TEST_F(LocalNetwork, FillsAfterTheLatencyAndAnswersARepeatRequestWithoutRefilling) {
  engine::LocalAdNetwork& network = Install();  // the default latency, 1.5 s
  network.InitializeSdk({kInterstitial, {}});
  network.RequestInterstitialAd(kInterstitial, "", "");
  Step();
  EXPECT_EQ(fired, std::vector<std::string>{"initialised " + kInterstitial});
  // With the step before it this makes 85 frames, about 1.42 s and still short of the 1.5 s
  // latency. The next 12 frames bring it to about 1.62 s.
  Run(1.4f);
  EXPECT_FALSE(network.IsReady(kInterstitial));
  Run(0.2f);
  EXPECT_TRUE(network.IsReady(kInterstitial));
  ASSERT_EQ(fired.size(), 2u);
  EXPECT_EQ(fired[1], "interstitial loaded " + kInterstitial);
  network.RequestInterstitialAd(kInterstitial, "", "");
  Step();
  EXPECT_EQ(fired.back(), "interstitial loaded " + kInterstitial);
  EXPECT_TRUE(network.IsReady(kInterstitial));
}

TEST_F(LocalNetwork, FillFailureAndExpiryReportThemselves) {
  engine::LocalAdNetwork::Options failing = Quick();
  failing.fillFailure = 1.0f;
  engine::LocalAdNetwork& network = Install(failing);
  engine::RewardedVideoRequest request;
  request.adUnitId = kVideo;
  network.RequestRewardedVideo(request);
  Run(0.6f);
  EXPECT_EQ(fired, std::vector<std::string>{"video failed " + kVideo});
  EXPECT_FALSE(network.IsReady(kVideo));

  // From here the list holds only what the second network fires.
  fired.clear();
  engine::LocalAdNetwork::Options expiring = Quick();
  expiring.expiry = 2.0f;
  engine::LocalAdNetwork& second = Install(expiring);
  second.RequestRewardedVideo(request);
  second.RequestInterstitialAd(kInterstitial, "", "");
  Run(0.6f);
  EXPECT_TRUE(second.IsReady(kVideo));
  // Loaded at about 0.5 s and expiring 2 s later, both ads run out near 2.5 s; the clock stands at
  // 2.7 s after this.
  Run(2.1f);
  EXPECT_FALSE(second.IsReady(kVideo));
  // The interstitial comes first in both pairs although the video was requested first, so the
  // order within a frame does not follow the order of the requests.
  EXPECT_EQ(fired, (std::vector<std::string>{
                       "interstitial loaded " + kInterstitial, "video loaded " + kVideo,
                       "interstitial expired " + kInterstitial, "video expired " + kVideo}));
}

TEST_F(LocalNetwork, AnInterstitialOverlayClosesOnlyAfterItsWait) {
  engine::LocalAdNetwork& network = Install(Quick());
  network.RequestInterstitialAd(kInterstitial, "", "");
  Run(0.6f);
  fired.clear();
  // The state changes inside the call: the overlay counts as showing and the loaded ad is used up
  // at once. Only the event waits for the next frame.
  network.ShowInterstitialAd(kInterstitial);
  EXPECT_EQ(network.showing(), engine::LocalAdNetwork::Showing::Interstitial);
  EXPECT_FALSE(network.IsReady(kInterstitial));
  // Fired from the frame loop, never from inside the call.
  EXPECT_TRUE(fired.empty());
  Step();
  EXPECT_EQ(fired, std::vector<std::string>{"interstitial shown " + kInterstitial});
  engine::GameObject* overlay = scene.Find("Ad Overlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_GT(overlay->GetComponent<engine::Canvas>()->sortingOrder, 1000);

  network.AdClicked();
  // With the step above, the ad has been up for 175 frames, about 2.92 s, and the close is
  // ignored. Another 12 frames make about 3.12 s and it is allowed, so the wait must end between
  // the two.
  Run(2.9f);
  network.CloseClicked();
  EXPECT_EQ(network.showing(), engine::LocalAdNetwork::Showing::Interstitial);
  Run(0.2f);
  EXPECT_TRUE(network.closable());
  network.CloseClicked();
  EXPECT_EQ(network.showing(), engine::LocalAdNetwork::Showing::Nothing);
  // Closing changes the state at once, but the dismissed event needs one more frame to fire.
  Step();
  EXPECT_EQ(fired, (std::vector<std::string>{"interstitial shown " + kInterstitial,
                                             "interstitial clicked " + kInterstitial,
                                             "interstitial dismissed " + kInterstitial}));
  EXPECT_EQ(scene.Find("Ad Overlay"), nullptr);
  // Nothing loaded now: a show is only noted in the log.
  network.ShowInterstitialAd(kInterstitial);
  EXPECT_EQ(network.showing(), engine::LocalAdNetwork::Showing::Nothing);
}

TEST_F(LocalNetwork, ARewardedVideoCountsDownThenPaysAndClosesInOneFrame) {
  engine::LocalAdNetwork& network = Install(Quick());
  engine::RewardedVideoRequest request;
  request.adUnitId = kVideo;
  network.RequestRewardedVideo(request);
  Run(0.6f);
  fired.clear();
  // Entry i of one list belongs to entry i of the other, so both are emptied together; the frame
  // comparison below relies on it.
  firedFrame.clear();
  network.ShowRewardedVideo(kVideo, std::nullopt);
  // A second show while the first plays fails to play and leaves the first alone.
  network.ShowRewardedVideo(kVideo, std::nullopt);
  // 294 frames, just under 5 s: the video still plays, and the only events so far are the first
  // show and the refused second one. The next 12 frames pass its end.
  Run(4.9f);
  EXPECT_EQ(network.showing(), engine::LocalAdNetwork::Showing::RewardedVideo);
  ASSERT_EQ(fired.size(), 2u);
  Run(0.2f);
  EXPECT_EQ(network.showing(), engine::LocalAdNetwork::Showing::Nothing);
  EXPECT_EQ(fired, (std::vector<std::string>{
                       "video shown " + kVideo,
                       "video failed to play " + kVideo + ": another ad is on screen",
                       "video reward " + kVideo, "video closed " + kVideo}));
  // Entry 2 is the reward and entry 3 the close. The reward comes first, yet nothing can run a
  // frame between them.
  EXPECT_EQ(firedFrame[2], firedFrame[3]);
  // Consumed: the next show has nothing to play.
  network.ShowRewardedVideo(kVideo, std::nullopt);
  Step();
  EXPECT_EQ(fired.back(), "video failed to play " + kVideo + ": no video loaded");
}

TEST_F(LocalNetwork, TheHelperRoadPlaysItsOwnVideoAndIsLeftUnansweredWhileBusy) {
  engine::LocalAdNetwork& network = Install(Quick());
  // The first callback adds 1 and the second would add 100, so a final value of 1 proves that the
  // first ran exactly once and the second never did.
  int answers = 0;
  network.ServeHelperReward("RewardAddBuck", [&] { ++answers; });
  Step();
  EXPECT_EQ(network.showing(), engine::LocalAdNetwork::Showing::HelperVideo);
  // Asked for while the first video plays, this request is dropped, not queued: its callback has
  // not run even after the video has ended.
  network.ServeHelperReward("Rewardrevive", [&] { answers += 100; });
  Run(5.1f);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(network.showing(), engine::LocalAdNetwork::Showing::Nothing);
  // The helper's video is not the game's: no SDK event about it.
  EXPECT_TRUE(fired.empty());
}

// ---- In the game ----

class LocalNetworkGame : public ::testing::Test {
 protected:
  // The world goes first, while the settings and the platform it ran with still hold. Those and
  // the time scale are shared by the process and would otherwise reach the next test.
  void TearDown() override {
    world.reset();
    engine::Settings::Instance().Set("ads.network", "auto");
    engine::Input::SetPlatformOverride(std::nullopt);
    engine::Time::SetTimeScale(1.0f);
  }
  void Click(const std::string& path) {
    // Writes a one-line script for the current frame, such as "120 click Game Over/TapHint", and
    // then steps three frames so that the click is played and the game can react.
    engine::Input::SetScript(
        engine::InputScript::Parse(std::to_string(world->frame()) + " click " + path + "\n", "ad"));
    world->Step(3);
  }

  std::unique_ptr<TestWorld> world;
};

TEST_F(LocalNetworkGame, ADoublingIsPaidByTheNetworksVideoWhileItsOverlayTakesTheTaps) {
  // A phone-like platform: the revive offer waits for a loaded video.
  engine::Input::SetPlatformOverride(engine::Platform::Android);
  // The platform and the settings have to be in place before the world is built, because the game
  // starts up inside it.
  WorldOptions options;
  options.settings = {{"ads.network", "local"}, {"ads.latency", "0.5"}};
  world = std::make_unique<TestWorld>(options);
  ASSERT_TRUE(world->started());
  ASSERT_NE(engine::LocalAdNetwork::Current(), nullptr);
  world->Step(2);
  GameManager* gm = GameManager::instance.Get();
  UIManager* ui = engine::RefCast<UIManager>(gm->uiManager).Get();
  AdHelper* ads = ThirdPartyHelper::instance->adHelper();
  // The latency of 0.5 s is 30 frames, so 60 leave room for the load.
  ASSERT_TRUE(world->StepUntil([&] { return ads->IsLoaded(ads->FirstRewardedVideoUnit()); }, 60));
  EXPECT_TRUE(ads->IsLoaded(ads->FirstInterstitialUnit()));

  gm->StartGame();
  // Nobody steers, so the run ends by itself; 20 s of frames is the limit for that.
  ASSERT_TRUE(world->StepUntil([&] { return ui->currentScreenName() == "Game Over"; }, 60 * 20));
  gm->AddToBank(4);
  // Read after the 4 gems are added, so the bank + 4 expected below means that the doubling paid
  // the same 4 a second time.
  const int bank = gm->gems;
  Click("Game Over/DoubleGems/Button");
  ASSERT_TRUE(ui->doublePressed());
  EXPECT_EQ(engine::LocalAdNetwork::Current()->showing(),
            engine::LocalAdNetwork::Showing::RewardedVideo);
  // The overlay is on top: a tap that would restart reaches the ad instead.
  Click("Game Over/TapHint");
  EXPECT_EQ(ui->currentScreenName(), "Game Over");
  // About 312 frames, which with the six from the two clicks makes some 5.3 s. That is past the
  // end of the video but within 0.5 s of it, so the next video cannot have loaded yet when that is
  // checked below.
  world->Step(static_cast<int>(5.2f * 60));
  EXPECT_FALSE(ui->doublePressed());
  EXPECT_EQ(gm->gems, bank + 4);
  EXPECT_EQ(engine::LocalAdNetwork::Current()->showing(), engine::LocalAdNetwork::Showing::Nothing);
  // Closed and asked for again; loaded after the latency.
  EXPECT_FALSE(ads->IsLoaded(ads->FirstRewardedVideoUnit()));
  EXPECT_TRUE(world->StepUntil([&] { return ads->IsLoaded(ads->FirstRewardedVideoUnit()); }, 60));
  // Covers the whole test, from start-up to the second load.
  EXPECT_TRUE(world->log().Errors().empty());
}

// Sets no platform override, so the reward request takes the desktop helper's road to the network
// instead of the game's own video unit.
TEST_F(LocalNetworkGame, TheDesktopHelperServesAGemRewardWithTheNetworksVideo) {
  WorldOptions options;
  options.settings = {{"ads.network", "local"}};
  world = std::make_unique<TestWorld>(options);
  ASSERT_TRUE(world->started());
  world->Step(2);
  GameManager* gm = GameManager::instance.Get();
  const int bank = gm->gems;
  // The type "AddBuck" is kept as "RewardAddBuck", the key asked for at the end. The callback
  // holds a plain pointer to the manager, so it may run only while the world exists.
  SendMsgAndroidUtil::ClickWatchAdBtn("AddBuck", [gm] { gm->AddToBank(10); });
  world->Step(2);
  EXPECT_EQ(engine::LocalAdNetwork::Current()->showing(),
            engine::LocalAdNetwork::Showing::HelperVideo);
  // Long enough for the helper's video to end and answer. The listener is then used up, so the
  // request no longer counts as pending.
  world->Step(static_cast<int>(5.2f * 60));
  EXPECT_EQ(gm->gems, bank + 10);
  EXPECT_FALSE(SendMsgAndroidUtil::IsPending("RewardAddBuck"));
}

}  // namespace
}  // namespace aerolune::test
