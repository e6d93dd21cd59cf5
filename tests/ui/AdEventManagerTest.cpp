// The advertising side in the running game with a scripted SDK: start-up requests and their
// information lines, the interstitial pacing on restart, the stamp after a shown interstitial,
// replacement requests, failure reports, and the reward payout with both flags.
// Relies on TestWorld (headless, so the session keeps the installed SDK), ScriptedAdSdk,
// FixedClock and a fake HTTPS client for the remote switch.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "engine/ads/ScriptedAdSdk.h"
#include "engine/core/Time.h"
#include "engine/platform/FixedClock.h"
#include "engine/platform/HttpsClient.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "game/GameManager.h"
#include "rules/DateStamp.h"
#include "services/AdHelper.h"
#include "services/ThirdPartyHelper.h"
#include "tests/support/TestWorld.h"
#include "ui/AdEventManager.h"
#include "ui/UIManager.h"

namespace aerolune::test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::system_clock;

// Answers the configuration request with one body.
class OneAnswer : public engine::HttpsClient {
 public:
  explicit OneAnswer(std::string body) : body_(std::move(body)) {}
  // The address and headers are ignored, so whatever the game asks for gets status 200 and the
  // same body.
  engine::HttpResponse Get(const std::string&, const engine::HttpHeaders&) override {
    return {200, body_, ""};
  }

 private:
  std::string body_;
};

// Runs the whole game against a fixed clock and a scripted SDK. The test plays the SDK's part: it
// emits events through events() and reads back what the game asked for from the lists in sdk_. The
// raw pointers own nothing; the clock and SDK belong to their global slots, and the game objects
// live no longer than world_.
class AdGame : public ::testing::Test {
 protected:
  void SetUp() override {
    // Time stands still until At() moves it, so stamps can be compared for exact equality. The raw
    // pointer is taken before the move because the slot owns the clock afterwards.
    auto clock = std::make_unique<engine::FixedClock>(Clock::time_point(400000h));
    clock_ = clock.get();
    engine::WallClock::SetInstance(std::move(clock));
    auto sdk = std::make_unique<engine::ScriptedAdSdk>();
    sdk_ = sdk.get();
    engine::AdSdk::SetInstance(std::move(sdk));
  }
  void TearDown() override {
    // The world goes first, while the SDK, the HTTPS client and the clock its objects use are
    // still installed. The remaining lines reset process-wide state that would otherwise leak into
    // the next test.
    world_.reset();
    engine::AdSdk::SetInstance(nullptr);
    engine::HttpsClient::SetInstance(nullptr);
    engine::Settings::Instance().Set("config.server", "");
    engine::WallClock::SetInstance(nullptr);
    engine::Time::SetTimeScale(1.0f);
  }

  // The game started and past its first frame, so the SDK has been initialised.
  void Begin(WorldOptions options = {}) {
    // What the SDK or HTTPS client should answer has to be set up before this call, because
    // start-up runs inside it. The sdkInitialized event is not emitted here; tests that need the
    // first ad requests emit it themselves.
    world_ = std::make_unique<TestWorld>(std::move(options));
    ASSERT_TRUE(world_->started());
    world_->Step(2);
    gm = GameManager::instance.Get();
    ASSERT_NE(gm, nullptr);
    ui = engine::RefCast<UIManager>(gm->uiManager).Get();
    hub = ThirdPartyHelper::instance.Get();
    ASSERT_NE(hub, nullptr);
    ads = hub->adHelper();
    ASSERT_NE(ads, nullptr);
    interstitial = ads->FirstInterstitialUnit();
    rewarded = ads->FirstRewardedVideoUnit();
  }
  // The remote configuration turns interstitials off.
  void BeginWithInterstitialsOff() {
    // The client has to be in place before Begin, which creates the world that asks for the
    // configuration.
    engine::HttpsClient::SetInstance(
        std::make_unique<OneAnswer>(R"({"params":{"interstitial_enabled":false}})"));
    WorldOptions options;
    options.settings = {{"config.server", "https://config.invalid"}};
    Begin(options);
  }

  engine::AdEvents& events() { return sdk_->events(); }
  size_t Shows() const { return sdk_->interstitialShows.size(); }
  // A restart now; whether it showed an interstitial.
  bool RestartShows() {
    // Comparing counts rather than testing for a non-empty list keeps the answer right when an
    // earlier restart in the same test already showed an ad.
    const size_t before = Shows();
    gm->RestartGame();
    return Shows() > before;
  }
  void At(Clock::time_point t) { clock_->SetNow(t); }
  int Count(const std::string& line) const {
    const auto lines = world_->log().sink().Lines();
    // Matches the whole text, not a part of it, so a line with anything added is not counted.
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == line; }));
  }
  void RunUntilGameOver() {
    // No input is sent after the start, so the run has to end by itself within the step limit;
    // otherwise the assertion fails.
    gm->StartGame();
    ASSERT_TRUE(world_->StepUntil([&] { return ui->currentScreenName() == "Game Over"; }, 60 * 20));
  }

  engine::FixedClock* clock_ = nullptr;
  engine::ScriptedAdSdk* sdk_ = nullptr;
  std::unique_ptr<TestWorld> world_;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  ThirdPartyHelper* hub = nullptr;
  AdHelper* ads = nullptr;
  std::string interstitial, rewarded;
};

// Accepts exactly 32 lowercase hexadecimal digits; an uppercase letter or a dash fails.
bool IsAdUnitId(const std::string& id) {
  return id.size() == 32 && std::all_of(id.begin(), id.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

TEST_F(AdGame, StartUpInitialisesTheSdkAndItsInitialisedEventRequestsTheFirstAds) {
  // These three answers are set before start-up and checked below, after the initialised event, to
  // show that the helper copied them from the SDK.
  sdk_->canCollectPersonalInfo = true;
  sdk_->consentStatus = engine::ConsentStatus::Consented;
  sdk_->gdprApplicable = true;
  Begin();
  EXPECT_EQ(hub->adHelper(), hub->gameObject().GetComponent<AdHelper>());
  EXPECT_TRUE(IsAdUnitId(interstitial)) << interstitial;
  EXPECT_TRUE(IsAdUnitId(rewarded)) << rewarded;
  EXPECT_NE(interstitial, rewarded);
  EXPECT_EQ(ads->_adUnitToLoadedMapping.size(), 2u);
  EXPECT_FALSE(ads->IsLoaded(interstitial));
  EXPECT_FALSE(ads->IsLoaded(rewarded));

  ASSERT_EQ(sdk_->initializations.size(), 1u);
  EXPECT_EQ(sdk_->initializations[0].adUnitId, interstitial);
  EXPECT_EQ(sdk_->initializations[0].mediatedNetworks.size(), 4u);
  EXPECT_EQ(sdk_->interstitialPlugins, ads->_interstitialAdUnits);
  EXPECT_EQ(sdk_->rewardedVideoPlugins, ads->_rewardedVideoAdUnits);
  // Initialising alone must not request anything. Both lists stay empty until the event below,
  // which shows that the event is what triggers the requests.
  EXPECT_TRUE(sdk_->interstitialRequests.empty());
  EXPECT_TRUE(sdk_->rewardedVideoRequests.empty());

  events().sdkInitialized.Emit(interstitial);
  EXPECT_TRUE(ads->_canCollectPersonalInfo);
  EXPECT_EQ(ads->_currentConsentStatus, engine::ConsentStatus::Consented);
  EXPECT_EQ(ads->_isGdprApplicable, std::optional<bool>(true));
  ASSERT_EQ(sdk_->interstitialRequests.size(), 1u);
  EXPECT_EQ(sdk_->interstitialRequests[0].adUnitId, interstitial);
  EXPECT_EQ(sdk_->interstitialRequests[0].keywords, "");
  EXPECT_EQ(sdk_->interstitialRequests[0].userDataKeywords, "");
  ASSERT_EQ(sdk_->rewardedVideoRequests.size(), 1u);
  const engine::RewardedVideoRequest& r = sdk_->rewardedVideoRequests[0];
  EXPECT_EQ(r.adUnitId, rewarded);
  EXPECT_TRUE(r.mediationSettings.empty());
  // Two commas together with the prefix checked next mean three keywords, the first two fixed. The
  // third is left open here.
  EXPECT_EQ(std::count(r.keywords.begin(), r.keywords.end(), ','), 2);
  EXPECT_EQ(r.keywords.rfind("rewarded,video,", 0), 0u);
  EXPECT_EQ(r.userDataKeywords, "");
  EXPECT_EQ(r.latitude, 99999.0);
  EXPECT_EQ(r.longitude, 99999.0);
  EXPECT_EQ(r.customerId, "customer101");
  EXPECT_EQ(Count("AEROLUNE: Fetches interstitialAd for later use"), 1);
  EXPECT_EQ(Count("AEROLUNE: Fetches video for later use"), 1);

  // A later consent change is stored and the dialog question asked again.
  sdk_->shouldShowConsentDialog = true;
  // The arguments are the old status, the new status and whether personal information may be
  // collected. The expectations below need the second one stored, and the third to overwrite the
  // true from start-up.
  events().consentStatusChanged.Emit(engine::ConsentStatus::Consented,
                                     engine::ConsentStatus::Denied, false);
  EXPECT_EQ(ads->_currentConsentStatus, engine::ConsentStatus::Denied);
  EXPECT_FALSE(ads->_canCollectPersonalInfo);
  EXPECT_TRUE(ads->_shouldShowConsentDialog);
}

// One moment for a restart, given relative to the stamp, and whether an interstitial must appear
// then.
struct PacingCase {
  const char* name;
  bool loaded;
  Clock::duration sinceStamp;  // now minus the stamp
  bool shows;
};

class Pacing : public AdGame, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(Pacing, ARestartShowsAnInterstitialOnlyPastTheStampAndWhenLoaded) {
  const PacingCase& c = GetParam();
  Begin();
  const auto stamp = gm->timeStampInterstitial;
  // The first start stored now plus the built-in initial delay of 300 s.
  EXPECT_EQ(stamp, Clock::time_point(400000h) + 300s);
  if (c.loaded) events().interstitialLoaded.Emit(interstitial);
  // The offset may be negative: -1s puts the clock at 400000h + 299 s, one second short of the
  // stamp.
  At(stamp + c.sinceStamp);
  EXPECT_EQ(RestartShows(), c.shows);
  if (c.shows) {
    // Looks at the last show, which here is also the only one, since the test restarts once.
    EXPECT_EQ(sdk_->interstitialShows.back(), interstitial);
    EXPECT_EQ(Count("AEROLUNE: Displays InterstitialAd"), 1);
  }
  // Asking is all a restart does: the stamp moves only when the SDK reports the ad shown.
  EXPECT_EQ(gm->timeStampInterstitial, stamp);
  // The saved text has to agree with the value in memory, so a restart must leave both alone. The
  // key is spelled exactly as the game stores it.
  EXPECT_EQ(engine::Preferences::Instance().GetString("interstitalStamp", ""),
            DateStamp::Write(stamp));
}

// The cases pin a strict comparison: equal to the stamp is still too early, and 100 ns later is
// enough. The 100ns literal converts implicitly only where the system clock's tick divides it
// exactly, so the clock must be at least that fine.
INSTANTIATE_TEST_SUITE_P(Cases, Pacing,
                         ::testing::Values(PacingCase{"NotLoadedLongAfterTheStamp", false, 24h,
                                                      false},
                                           PacingCase{"LoadedBeforeTheStamp", true, -1s, false},
                                           PacingCase{"LoadedExactlyAtTheStamp", true, 0s, false},
                                           PacingCase{"LoadedOneTickLater", true, 100ns, true},
                                           PacingCase{"LoadedLongAfter", true, 24h, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdGame, AShownInterstitialMovesTheStampByTheIntervalAndTheNextOneWaitsForIt) {
  Begin();
  events().interstitialLoaded.Emit(interstitial);
  // The first stamp is start + 300 s, so the ad is shown at start + 301 s and the next stamp
  // becomes start + 421 s. The interval counts from the showing, not from the old stamp.
  const auto shownAt = gm->timeStampInterstitial + 1s;
  At(shownAt);
  ASSERT_TRUE(RestartShows());
  // RestartGame only asks for the ad. The test reports it as shown, and that report is what moves
  // the stamp.
  events().interstitialShown.Emit(interstitial);
  const auto next = shownAt + 120s;
  EXPECT_EQ(gm->timeStampInterstitial, next);
  EXPECT_EQ(engine::Preferences::Instance().GetString("interstitalStamp", ""),
            DateStamp::Write(next));

  // Closing it clears the flag and asks for the next one.
  const size_t requests = sdk_->interstitialRequests.size();
  // The count is taken just before this event, so the one extra request can only come from the
  // dismissal.
  events().interstitialDismissed.Emit(interstitial);
  EXPECT_FALSE(ads->IsLoaded(interstitial));
  EXPECT_EQ(sdk_->interstitialRequests.size(), requests + 1);
  // Loaded again, so that in the loop below the stamp alone can hold the ad back.
  events().interstitialLoaded.Emit(interstitial);

  // The last value, 120 s, lands exactly on the new stamp and must still be refused. None of these
  // refused restarts may move the stamp either, or the final check at next + 1s would fail.
  for (const auto later :
       {Clock::duration(1s), Clock::duration(60s), Clock::duration(119s), Clock::duration(120s)}) {
    At(shownAt + later);
    EXPECT_FALSE(RestartShows()) << std::chrono::duration<double>(later).count() << " s";
  }
  At(next + 1s);
  EXPECT_TRUE(RestartShows());
}

TEST_F(AdGame, WithInterstitialsOffRemotelyNoneShowsWhateverItsLoadState) {
  BeginWithInterstitialsOff();
  ASSERT_FALSE(hub->parseHelper()->interstitialEnabled());
  // Loaded and a full day past the stamp, the ad meets both other conditions, so only the remote
  // setting can be what stops it.
  events().interstitialLoaded.Emit(interstitial);
  At(gm->timeStampInterstitial + 24h);
  EXPECT_FALSE(RestartShows());
}

TEST_F(AdGame, TheHubSwitchStopsInterstitialRequestsButNotShowingALoadedOne) {
  Begin();
  // Set after start-up but before the initialised event, so the event's handler already sees the
  // switch off. The rewarded request still goes out, which shows that the switch covers
  // interstitials only.
  hub->enabledInterstitial = false;
  events().sdkInitialized.Emit(interstitial);
  EXPECT_TRUE(sdk_->interstitialRequests.empty());
  EXPECT_EQ(sdk_->rewardedVideoRequests.size(), 1u);
  events().interstitialLoaded.Emit(interstitial);
  // With the switch on, an expiry and a dismissal each ask for a replacement; here neither may.
  // The expiry leaves the load flag set, which is why the restart below can still show the ad.
  events().interstitialExpired.Emit(interstitial);
  At(gm->timeStampInterstitial + 1s);
  EXPECT_TRUE(RestartShows());
  events().interstitialDismissed.Emit(interstitial);
  EXPECT_TRUE(sdk_->interstitialRequests.empty());
}

TEST_F(AdGame, ExpiriesAskAgainAndLeaveTheLoadFlagAsItWas) {
  Begin();
  events().interstitialLoaded.Emit(interstitial);
  // The initialised event is not emitted in this test, so the single request counted below comes
  // from the expiry itself.
  events().interstitialExpired.Emit(interstitial);
  EXPECT_TRUE(ads->IsLoaded(interstitial));
  ASSERT_EQ(sdk_->interstitialRequests.size(), 1u);
  EXPECT_EQ(sdk_->interstitialRequests[0].adUnitId, interstitial);

  events().rewardedVideoLoaded.Emit(rewarded);
  events().rewardedVideoExpired.Emit(rewarded);
  EXPECT_TRUE(ads->IsLoaded(rewarded));
  ASSERT_EQ(sdk_->rewardedVideoRequests.size(), 1u);
  EXPECT_EQ(sdk_->rewardedVideoRequests[0].adUnitId, rewarded);
}

// One failure event, its optional error text and the log line expected for it.
struct FailureCase {
  const char* name;
  int event;  // 0 interstitial load, 1 rewarded load, 2 rewarded play
  engine::AdError error;
  const char* line;  // with %s for the unit
};

class FailureReport : public AdGame, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailureReport, LogsTheErrorLineAndAsksForNothing) {
  const FailureCase& c = GetParam();
  Begin();
  // Only the load failure with event 0 concerns the interstitial unit; events 1 and 2 both use the
  // rewarded one.
  const std::string unit = c.event == 0 ? interstitial : rewarded;
  // The flag is left as it was, loaded or not.
  events().rewardedVideoLoaded.Emit(rewarded);
  if (c.event == 0)
    events().interstitialFailed.Emit(unit, c.error);
  else if (c.event == 1)
    events().rewardedVideoFailed.Emit(unit, c.error);
  else
    events().rewardedVideoFailedToPlay.Emit(unit, c.error);

  // The placeholder is swapped in by hand, not by a printf call: the two characters "%s" give way
  // to the unit id. Each line in the table must contain it, since replace throws when find returns
  // npos.
  std::string expected = c.line;
  expected.replace(expected.find("%s"), 2, unit);
  // Comparing the whole list also rules out any second error line.
  EXPECT_EQ(world_->log().Errors(), std::vector<std::string>{expected});
  // The interstitial was never loaded and the rewarded unit was loaded just before the failure, so
  // a handler that set or cleared a flag would show up in one of these two checks.
  EXPECT_FALSE(ads->IsLoaded(interstitial));
  EXPECT_TRUE(ads->IsLoaded(rewarded));
  EXPECT_TRUE(sdk_->interstitialRequests.empty());
  EXPECT_TRUE(sdk_->rewardedVideoRequests.empty());
  // Nothing else asks again before the next start-up.
  world_->Step(120);
  EXPECT_TRUE(sdk_->interstitialRequests.empty());
  EXPECT_TRUE(sdk_->rewardedVideoRequests.empty());
}

// A missing error and an empty one give the same line, ending at the unit id without a colon. Both
// forms are covered so that a trailing ": " cannot slip in.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailureReport,
    ::testing::Values(
        FailureCase{"InterstitialNoFill", 0, "no fill",
                    "AEROLUNE: Failed to load interstitial ad unit %s: no fill"},
        FailureCase{"InterstitialWithoutText", 0, std::nullopt,
                    "AEROLUNE: Failed to load interstitial ad unit %s"},
        FailureCase{"RewardedEmptyText", 1, std::string(),
                    "AEROLUNE: Failed to load rewarded video ad unit %s"},
        FailureCase{"RewardedNetwork", 1, "network down",
                    "AEROLUNE: Failed to load rewarded video ad unit %s: network down"},
        FailureCase{"PlayWithText", 2, "no video loaded",
                    "AEROLUNE: Failed to play rewarded video ad unit %s: no video loaded"},
        FailureCase{"PlayWithoutText", 2, std::nullopt,
                    "AEROLUNE: Failed to play rewarded video ad unit %s"}),
    [](const auto& info) { return std::string(info.param.name); });

// The first two flags say which buttons are pressed before the reward arrives; the next two say
// which payout must follow. Pressing both buttons still gives only the revive.
struct RewardCase {
  const char* name;
  bool revive;
  bool doubleGems;
  bool revives;
  bool doubles;
  int bankGain;  // with 5 gems collected in the run
};

class RewardPayout : public AdGame, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardPayout, TheReviveFlagWinsThenTheDoubleFlagElseTenGems) {
  const RewardCase& c = GetParam();
  Begin();
  RunUntilGameOver();
  // Gives the run 5 gems to double. The balance is read after this, so bankGain counts only what
  // the reward adds: with the double flag, 5 more on top of the 5 already banked.
  gm->AddToBank(5);
  const int bank = gm->gems;
  if (c.revive) ui->RevivePressed();
  if (c.doubleGems) ui->DoublePressed();
  // Each press asks for the first rewarded unit's video, loaded or not.
  const int presses = int{c.revive} + int{c.doubleGems};
  ASSERT_EQ(sdk_->rewardedVideoShows.size(), static_cast<size_t>(presses));
  for (const auto& shown : sdk_->rewardedVideoShows) {
    EXPECT_EQ(shown.adUnitId, rewarded);
    EXPECT_FALSE(shown.customData.has_value());
  }
  EXPECT_EQ(Count("AEROLUNE: Displays reward video"), presses);

  // The label and the amount of 3 must not affect the payout: the expected gains are 10, 0, 5 and
  // 0, none of them taken from the event.
  events().rewardedVideoReceivedReward.Emit(rewarded, "label", 3.0f);
  EXPECT_EQ(ui->revived, c.revives);
  EXPECT_FALSE(ui->revivePressed());
  // The double flag is cleared only when it is used. With both buttons pressed, the revive wins
  // and the flag stays set: true && !false. With the double alone it is spent: true && !true.
  EXPECT_EQ(ui->doublePressed(), c.doubleGems && !c.doubles);
  // The object goes inactive only once the doubling has been paid, so it is still active when the
  // revive took the reward.
  EXPECT_EQ(ui->doubleGems->activeSelf(), !c.doubles);
  EXPECT_EQ(gm->gems, bank + c.bankGain);
  if (c.revives) {
    EXPECT_EQ(ui->currentScreenName(), "Continue");
  }
}

// The four rows cover every combination of the two flags, so a change in their order of precedence
// shows up in the last one.
INSTANTIATE_TEST_SUITE_P(Cases, RewardPayout,
                         ::testing::Values(RewardCase{"NeitherFlag", false, false, false, false,
                                                      10},
                                           RewardCase{"Revive", true, false, true, false, 0},
                                           RewardCase{"Double", false, true, false, true, 5},
                                           RewardCase{"Both", true, true, true, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdGame, AClosedVideoClearsItsFlagAndAsksForTheNext) {
  Begin();
  events().rewardedVideoLoaded.Emit(rewarded);
  EXPECT_TRUE(ads->IsLoaded(rewarded));
  // Showing, clicking and leaving the application must not touch the flag or request anything;
  // only the closing event below does both.
  events().rewardedVideoShown.Emit(rewarded);
  events().rewardedVideoClicked.Emit(rewarded);
  events().rewardedVideoLeavingApplication.Emit(rewarded);
  EXPECT_TRUE(ads->IsLoaded(rewarded));
  EXPECT_TRUE(sdk_->rewardedVideoRequests.empty());
  events().rewardedVideoClosed.Emit(rewarded);
  EXPECT_FALSE(ads->IsLoaded(rewarded));
  ASSERT_EQ(sdk_->rewardedVideoRequests.size(), 1u);
  EXPECT_EQ(sdk_->rewardedVideoRequests[0].adUnitId, rewarded);
  EXPECT_TRUE(world_->log().Errors().empty());
}

// ---- The event manager on its own object ----

class AdEventManagerAlone : public ::testing::Test {
 protected:
  // No game is started here. The SDK has to be installed before a manager is created, because that
  // is where the manager subscribes.
  void SetUp() override {
    engine::Time::Reset();
    engine::AdSdk::SetInstance(std::make_unique<engine::ScriptedAdSdk>());
  }
  void TearDown() override { engine::AdSdk::SetInstance(nullptr); }
  static engine::AdEvents& events() { return engine::AdSdk::Instance().events(); }
  LogCapture log;
};

TEST_F(AdEventManagerAlone, WithoutAnAdHelperItReportsAndRemovesItself) {
  engine::Scene scene;
  engine::GameObject& go = scene.CreateObject("Services");
  go.AddComponent<AdEventManager>();
  // One frame is enough for the manager to find that the helper is missing, log it and be gone
  // from its object.
  scene.Frame(1.0f / 60.0f);
  EXPECT_EQ(go.GetComponent<AdEventManager>(), nullptr);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("ad helper is missing"), std::string::npos);
  // The listener count shows that no subscription outlives the removed component.
  EXPECT_EQ(events().interstitialLoaded.listenerCount(), 0u);
}

TEST_F(AdEventManagerAlone, ListensOnlyWhileEnabledAndMayUseAHelperElsewhere) {
  engine::Scene scene;
  // Both objects are created detached, so their fields are filled in before Spawn puts them into
  // the scene. The helper knows the unit id from this list, and the manager gets its helper from
  // the pointer rather than from its own object.
  engine::GameObject& helperObject = scene.CreateDetached("Ads");
  AdHelper& helper = helperObject.AddComponent<AdHelper>();
  helper._interstitialAdUnits = {"00000000000000000000000000000c03"};
  scene.Spawn(helperObject);
  engine::GameObject& go = scene.CreateDetached("Events");
  AdEventManager& manager = go.AddComponent<AdEventManager>();
  manager.adHelper = &helper;
  scene.Spawn(go);
  const std::string unit = "00000000000000000000000000000c03";

  EXPECT_EQ(events().rewardedVideoLeavingApplication.listenerCount(), 1u);
  manager.SetEnabled(false);
  EXPECT_EQ(events().sdkInitialized.listenerCount(), 0u);
  EXPECT_EQ(events().rewardedVideoLeavingApplication.listenerCount(), 0u);
  // An event sent while the manager is disabled is lost, not queued: the flag stays false, and
  // enabling does not replay it. That is why the same event is sent again after SetEnabled(true).
  events().interstitialLoaded.Emit(unit);
  EXPECT_FALSE(helper.IsLoaded(unit));
  manager.SetEnabled(true);
  events().interstitialLoaded.Emit(unit);
  EXPECT_TRUE(helper.IsLoaded(unit));
  EXPECT_TRUE(log.Errors().empty());
}

}  // namespace
}  // namespace aerolune::test
