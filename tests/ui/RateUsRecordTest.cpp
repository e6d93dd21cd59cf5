// What the device remembers of the rate-us prompt, on its own: a fresh install
// stamped at the first start, showings counted and stamped, answers stored.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/platform/FixedClock.h"
#include "engine/platform/Preferences.h"
#include "rules/DateStamp.h"
#include "ui/RateUsRecord.h"

namespace {

using TimePoint = engine::WallClock::TimePoint;

// The record member is constructed with the fixture, before SetUp installs the preferences and the
// clock, so each test calls Load itself once both are in place.
class RateUsRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Preferences::SetInstance(engine::Preferences::OpenInMemory());
    auto clock = std::make_unique<engine::FixedClock>(kStart, 3600);
    // Ownership moves to WallClock two lines down; this raw pointer lets a test advance the time
    // and is valid only until TearDown.
    clock_ = clock.get();
    engine::WallClock::SetInstance(std::move(clock));
  }
  void TearDown() override {
    engine::WallClock::SetInstance(nullptr);
    engine::Preferences::SetInstance(nullptr);
  }
  static engine::Preferences& prefs() { return engine::Preferences::Instance(); }

  static constexpr TimePoint kStart{std::chrono::hours(24 * 365 * 53)};
  engine::FixedClock* clock_ = nullptr;
  aerolune::RateUsRecord record;
};

TEST_F(RateUsRecordTest, AFreshInstallIsStampedAtItsFirstStart) {
  record.Load();
  EXPECT_EQ(record.timesShown(), 0);
  EXPECT_FALSE(record.rated());
  const auto history = record.History();
  ASSERT_TRUE(history.stamp);
  EXPECT_EQ(*history.stamp, kStart);

  clock_->Advance(std::chrono::hours(5));
  aerolune::RateUsRecord later;
  // Five hours have passed, so a Load that stamped again would give kStart plus 5 h and fail the
  // next check.
  later.Load();  // a stamp already set is left as it is
  EXPECT_EQ(*later.History().stamp, kStart);
}

TEST_F(RateUsRecordTest, EachShowingIsCountedAndStampedAndEachAnswerStored) {
  record.Load();
  for (int shown = 1; shown <= 2; ++shown) {
    // Moving the clock before each showing makes every expected stamp differ from the one before,
    // so a stamp left over from the previous showing would be caught.
    clock_->Advance(std::chrono::hours(1));
    record.RecordShowing();
    EXPECT_EQ(record.timesShown(), shown);
    EXPECT_EQ(prefs().GetInt("RateShown", -1), shown);
    EXPECT_EQ(*record.History().stamp, clock_->Now());
  }
  struct Answer {
    bool finished;
    int stored;
  };
  // The answer goes true, false, true to show that a later one overwrites the stored value in both
  // directions. The default of -1 tells a missing key from a stored 0.
  for (const Answer a : {Answer{true, 1}, Answer{false, 0}, Answer{true, 1}}) {
    record.RecordAnswer(a.finished);
    EXPECT_EQ(record.rated(), a.finished);
    EXPECT_EQ(prefs().GetInt("rated", -1), a.stored);
  }
  aerolune::RateUsRecord reread;
  reread.Load();
  EXPECT_EQ(reread.timesShown(), 2);
  EXPECT_TRUE(reread.rated());
}

}  // namespace
