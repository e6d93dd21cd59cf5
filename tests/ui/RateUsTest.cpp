// The rate-us prompt: its pacing rule case by case, the store address, and in
// the running game the stored keys, the showings above every screen, the
// answers, the show limit, the session restart after a long background and the
// switch that turns it off. Relies on UiWorld, a fixed wall clock and a
// recording URL opener.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/FixedClock.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/UrlOpener.h"
#include "engine/ui/Button.h"
#include "rules/DateStamp.h"
#include "rules/RateUsPacing.h"
#include "tests/ui/UiWorld.h"
#include "ui/StorePage.h"

namespace aerolune::test {
namespace {

using namespace std::chrono_literals;
using TimePoint = RateUsPacing::TimePoint;

TEST(RateUsPacingRule, CaseByCase) {
  RateUsPacing p;
  p.showLimit = 4;
  p.sessionDelay = 90;
  p.initialDelay = 14400;
  p.intervalDelay = 57600;
  const TimePoint t0{std::chrono::hours(24 * 365 * 50)};
  struct Case {
    const char* what;
    int shown;
    bool accepted;
    std::chrono::seconds since;
    float session;
    bool expected;
  };
  const Case cases[] = {
      {"first ask once the initial delay and the session delay passed", 0, false, 14400s, 90, true},
      {"not before the initial delay", 0, false, 14399s, 500, false},
      {"not in a young session", 0, false, 20000s, 89.9f, false},
      {"later asks wait the interval", 1, false, 57599s, 500, false},
      {"and come after it", 1, false, 57600s, 500, true},
      {"the initial delay no longer applies after a showing", 2, false, 14400s, 500, false},
      {"never after an accept", 1, true, 1000000s, 500, false},
      {"at most the limit", 4, false, 1000000s, 500, false},
      {"the last one within the limit", 3, false, 57600s, 90, true},
  };
  for (const Case& c : cases) {
    RateUsPacing::History h{c.shown, c.accepted, t0};
    EXPECT_EQ(p.MayShow(h, t0 + c.since, c.session), c.expected) << c.what;
  }
  // A session of 1000 s is far beyond the 90 s delay and nothing was shown or accepted, so only
  // the empty stamp can cause the refusal.
  RateUsPacing::History unknown{0, false, std::nullopt};
  EXPECT_FALSE(p.MayShow(unknown, t0, 1000)) << "no stamp at all";
}

TEST(StorePageAddress, QueryParametersAreEncoded) {
  EXPECT_EQ(StorePage::Url("https://play.google.com", "com.aerolune.game"),
            "https://play.google.com/store/apps/details?id=com.aerolune.game&hl=en");
  // The base address ends in a slash here and has none above, yet the path is joined by exactly
  // one. The é becomes %C3%A9 because each of its UTF-8 bytes is escaped separately.
  EXPECT_EQ(StorePage::Url("https://store.example/", "a b&c=d/é"),
            "https://store.example/store/apps/details?id=a%20b%26c%3Dd%2F%C3%A9&hl=en");
  EXPECT_EQ(StorePage::Encode("-._~AZaz09"), "-._~AZaz09");
}

// Holds a reference to the fixture's vector, so the vector has to outlive the opener; the fixture
// takes the opener out in TearDown, before its own members go.
class RecordingOpener : public engine::UrlOpener {
 public:
  explicit RecordingOpener(std::vector<std::string>& urls) : urls_(urls) {}
  bool Open(const std::string& url) override {
    urls_.push_back(url);
    return false;  // no store here: the prompt must close all the same
  }

 private:
  std::vector<std::string>& urls_;
};

class RateUsPrompt : public UiWorld {
 protected:
  // The clock and the opener go in before UiWorld::SetUp, because the game stamps its first start
  // while that runs and must read the fixed time.
  void SetUp() override {
    auto clock = std::make_unique<engine::FixedClock>(TimePoint{std::chrono::hours(24 * 365 * 52)});
    clock_ = clock.get();
    engine::WallClock::SetInstance(std::move(clock));
    engine::UrlOpener::SetInstance(std::make_unique<RecordingOpener>(urls_));
    UiWorld::SetUp();
  }
  // Takes things down in the reverse order, so the game is gone before the opener and the clock it
  // uses.
  void TearDown() override {
    UiWorld::TearDown();
    engine::UrlOpener::SetInstance(nullptr);
    engine::WallClock::SetInstance(nullptr);
  }
  engine::Preferences& Prefs() { return engine::Preferences::Instance(); }
  // Leaves the game-over screen by restarting, as a player does.
  void Restart() {
    gm->RestartGame();
    world->Step(1);
  }
  // Time in the session (the unscaled clock) and on the wall clock.
  void Wait(std::chrono::seconds s) {
    // The two clocks are independent and both must move: the stamp is compared with the wall
    // clock, while the session's age grows with frame time. The whole wait is passed as one single
    // long frame.
    clock_->Advance(s);
    world->Step(1, static_cast<float>(s.count()));
  }
  // The prompt is created on demand, so the pointer is null until the first showing.
  bool Shown() { return ui->rateUs() && ui->rateUs()->Visibility(); }

  engine::FixedClock* clock_ = nullptr;
  std::vector<std::string> urls_;
};

TEST_F(RateUsPrompt, AFreshInstallStampsItsFirstStart) {
  EXPECT_EQ(Prefs().GetString("sysString", "-1"), DateStamp::Write(clock_->Now()));
  EXPECT_EQ(Prefs().GetInt("RateShown", -1), -1);  // nothing counted before a showing
  EXPECT_EQ(ui->timesShown(), 0);
  EXPECT_FALSE(ui->rated());
}

TEST_F(RateUsPrompt, ShowsAfterTheDelaysAboveEverythingThenRecordsTheAnswer) {
  Restart();
  EXPECT_FALSE(Shown()) << "too early after the first start";
  // 4 h is 14400 s, exactly the initial delay of the pacing cases, and as frame time it also
  // carries the session past its own delay.
  Wait(4h);
  Restart();
  ASSERT_TRUE(Shown());
  engine::Transform& canvas = ui->canvas->transform();
  // The last child of the canvas is drawn on top, so this proves the prompt lies above the current
  // screen.
  EXPECT_EQ(&canvas.GetChild(canvas.childCount() - 1)->gameObject(), &ui->rateUs()->gameObject());
  EXPECT_EQ(Screen(), "Main Menu");  // an overlay, not a screen
  EXPECT_EQ(Prefs().GetInt("RateShown", 0), 1);
  EXPECT_EQ(Prefs().GetString("sysString", ""), DateStamp::Write(clock_->Now()));

  Click("Rate Us/Dialog/Buttons/Decline");
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Prefs().GetInt("rated", -1), 0);

  View* first = ui->rateUs();
  // 16 h is 57600 s, the interval counted from the stamp of the first showing.
  Wait(16h);
  Restart();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(ui->rateUs(), first);  // reused
  EXPECT_EQ(ui->timesShown(), 2);
  Click("Rate Us/Dialog/Buttons/Accept");
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Prefs().GetInt("rated", 0), 1);
  // The opener reported failure, yet the prompt closed, the answer was stored and the address was
  // asked for exactly once.
  ASSERT_EQ(urls_.size(), 1u);
  EXPECT_EQ(urls_[0], "https://play.google.com/store/apps/details?id=com.aerolune.game&hl=en");

  // Never again after an accept; a decline given later still stores 0.
  Wait(100h);
  Restart();
  EXPECT_FALSE(Shown());
  // Calls the handler directly, as no prompt is open to click. The default of 1 in the next check
  // means that only a really stored 0 passes.
  ui->rateDismiss(false);
  EXPECT_EQ(Prefs().GetInt("rated", 1), 0);
}

TEST_F(RateUsPrompt, AtMostTheLimit) {
  // Each round waits 17 h, 61200 s, which is longer than either delay, and every prompt is
  // declined. Only the limit can therefore stop the showings: rounds one to four show it, the last
  // two do not.
  for (int i = 0; i < 6; ++i) {
    Wait(17h);
    Restart();
    if (Shown()) Click("Rate Us/Dialog/Buttons/Decline");
  }
  EXPECT_EQ(ui->timesShown(), 4);
  EXPECT_EQ(Prefs().GetInt("RateShown", 0), 4);
}

TEST_F(RateUsPrompt, ALongBackgroundStartsANewSession) {
  Wait(5h);
  Script("pause");
  // Only the wall clock moves, since no frames run in the background. The 5 h before it already
  // satisfied the initial delay, so the refusal below comes from the restarted session alone.
  clock_->Advance(6min);
  Script("resume");
  Restart();
  EXPECT_FALSE(Shown()) << "the new session is younger than its delay";
  // Just over the 90 s session delay, which is enough for the new session.
  Wait(91s);
  Restart();
  EXPECT_TRUE(Shown());
}

TEST_F(RateUsPrompt, AShortBackgroundKeepsTheSession) {
  Wait(5h);
  Script("pause");
  // Four minutes keep the session where six end it, so the 5 h already played still count and no
  // further wait is needed.
  clock_->Advance(4min);
  Script("resume");
  Restart();
  EXPECT_TRUE(Shown());
}

class RateUsSwitchedOff : public UiWorld {
 protected:
  // The store is filled before UiWorld::SetUp so the game finds the values at its start. The inner
  // block ends the writer's lifetime before the game opens the same folder, and remove_all clears
  // what an aborted run may have left.
  void SetUp() override {
    dir_ = (std::filesystem::temp_directory_path() / "aerolune-ui-rate-off").string();
    std::filesystem::remove_all(dir_);
    {
      auto prefs = engine::Preferences::Open(dir_);
      // A generous limit of 9 beside the switch shows that the switch alone decides.
      prefs->SetString("ParseConfig", "\"rate_us_enabled\":false,\"rate_us_show_limit\":9");
      prefs->SetString("sysString", "-8586237700854775808");  // long ago
    }
    options.dataDir = dir_;
    UiWorld::SetUp();
  }
  void TearDown() override {
    // The game is shut down first, so its folder is no longer in use when it is deleted.
    UiWorld::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::string dir_;
};

TEST_F(RateUsSwitchedOff, NothingIsMadeCountedOrStored) {
  // 200 s of frame time outlasts the session delay and the stored stamp is old, so pacing would
  // allow a showing here.
  world->Step(1, 200.0f);
  gm->RestartGame();
  world->Step(1);
  EXPECT_EQ(ui->rateUs(), nullptr);
  EXPECT_EQ(engine::Preferences::Instance().GetInt("RateShown", -1), -1);
  // The stamp must still be the one written in SetUp, so neither the start nor the restart
  // replaced it.
  EXPECT_EQ(engine::Preferences::Instance().GetString("sysString", ""), "-8586237700854775808");
}

}  // namespace
}  // namespace aerolune::test
