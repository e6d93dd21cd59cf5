// Game manager rules: the streak table, the time score, the gem type, the
// bank and the colour cycle, and a fresh install's stored values.
// Relies on GameFixture's bare scene.
#include <limits>

#include "engine/platform/FixedClock.h"
#include "engine/platform/WallClock.h"
#include "rules/DateStamp.h"
#include "tests/game/GameFixture.h"

namespace aerolune::test {
namespace {

using GameManagerTest = GameFixture;

TEST_F(GameManagerTest, CentrePassesFollowTheStreakTable) {
  GameManager& gm = MakeManager();
  struct Row {
    int added, streak, special;
  };
  // Centre value 5: 5, 6, 7, then 8 for every further pass; specialStreak counts from the 4th.
  const Row rows[] = {{5, 1, 0}, {6, 2, 0}, {7, 3, 0}, {8, 3, 1},
                      {8, 3, 2}, {8, 3, 3}, {8, 3, 4}, {8, 3, 5}};
  int score = 0;
  for (const Row& r : rows) {
    gm.AddToScore(5);
    score += r.added;
    EXPECT_EQ(gm.score, score);
    EXPECT_EQ(gm.streak, r.streak);
    EXPECT_EQ(gm.specialStreak, r.special);
  }
  // An outer pass breaks it all and the table starts again.
  gm.AddToScore(1);
  EXPECT_EQ(gm.streak, 0);
  EXPECT_EQ(gm.specialStreak, 0);
  gm.AddToScore(2);
  gm.AddToScore(2);
  gm.AddToScore(2);
  gm.AddToScore(2);
  EXPECT_EQ(gm.score, score + 1 + 2 + 3 + 4 + 5);
  EXPECT_EQ(gm.highscore, gm.score);
  // A ring pass that raises the best stores it at once: a run may end before the next
  // whole second, and the next start must show the same best.
  EXPECT_EQ(engine::Preferences::Instance().GetInt("Highscore", -1), gm.score);
}

TEST_F(GameManagerTest, GemTypeIsSpecialOnEveryFourthExtraPass) {
  GameManager& gm = MakeManager();
  for (int s : {0, 1, 2, 3, 4, 5, 8, 12}) {
    gm.specialStreak = s;
    EXPECT_EQ(GameManager::CheckGemType(), s == 4 || s == 8 || s == 12) << s;
  }
}

TEST_F(GameManagerTest, TimeScoreAddsWholeSecondsAndCarriesTheFraction) {
  GameManager& gm = MakeManager();
  gm.startTime = engine::Time::time();
  scene->Frame(2.5f);
  gm.AddToScore();
  EXPECT_EQ(gm.score, 2);
  EXPECT_FLOAT_EQ(engine::Time::time() - gm.startTime, 0.5f);
  EXPECT_EQ(engine::Preferences::Instance().GetInt("Highscore", 0), 2);
  scene->Frame(0.4f);
  gm.AddToScore();
  EXPECT_EQ(gm.score, 2);
  scene->Frame(0.1f);
  gm.AddToScore();
  EXPECT_EQ(gm.score, 3);
}

TEST_F(GameManagerTest, FreshInstallReadsDefaultsAndStoresTheFirstStamp) {
  auto clock = std::make_unique<engine::FixedClock>();
  const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
  clock->SetNow(now);
  engine::WallClock::SetInstance(std::move(clock));
  GameManager& gm = MakeManager();
  EXPECT_EQ(gm.gems, 20);
  EXPECT_EQ(gm.highscore, 0);
  scene->Frame(1.0f / 60);  // Start: the first stamp is now plus the initial delay
  const auto stored =
      DateStamp::Read(engine::Preferences::Instance().GetString("interstitalStamp"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(*stored - now).count(), 300);
  EXPECT_EQ(gm.timeStampInterstitial, *stored);
  engine::WallClock::SetInstance(nullptr);
}

TEST_F(GameManagerTest, BankIsStoredOnEveryGain) {
  GameManager& gm = MakeManager();
  gm.AddToBank(10);
  EXPECT_EQ(gm.gems, 30);
  EXPECT_EQ(engine::Preferences::Instance().GetInt("Gems", 0), 30);
  EXPECT_FALSE(gm.VerifyPurchase(31));
  EXPECT_EQ(gm.gems, 30);
  EXPECT_TRUE(gm.VerifyPurchase(30));
  EXPECT_EQ(gm.gems, 0);
  EXPECT_EQ(engine::Preferences::Instance().GetInt("Gems", -1), 0);
}

TEST_F(GameManagerTest, StoredSumsStopAtTheLargestInt) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    const char* what;
    int start, amount, expected;
  };
  // The gem reward, the hidden grant and a plain gain near the top; small sums stay exact.
  const Case cases[] = {{"reward", 2147483640, 10, kMax},
                        {"hidden grant", kMax - 999'999, 1'000'000, kMax},
                        {"at the top", kMax, 1, kMax},
                        {"exact fit", kMax - 10, 10, kMax},
                        {"small", 20, 10, 30}};
  for (const Case& c : cases) {
    scene.reset();  // one manager at a time: a second one would destroy itself
    engine::Preferences::Instance().SetInt("Gems", c.start);
    GameManager& gm = MakeManager();
    gm.AddToBank(c.amount);
    EXPECT_EQ(gm.gems, c.expected) << c.what;
    EXPECT_EQ(engine::Preferences::Instance().GetInt("Gems", 0), c.expected) << c.what;
  }
  // The score and the stored best score saturate the same way, by ring and by time.
  scene.reset();
  GameManager& gm = MakeManager();
  gm.score = kMax - 2;
  gm.startTime = engine::Time::time();
  scene->Frame(3.0f);
  gm.AddToScore();
  EXPECT_EQ(gm.score, kMax);
  EXPECT_EQ(engine::Preferences::Instance().GetInt("Highscore", 0), kMax);
  gm.AddToScore(5);
  EXPECT_EQ(gm.score, kMax);
  EXPECT_EQ(gm.highscore, kMax);
}

TEST_F(GameManagerTest, HueClimbsInSmallStepsAndWraps) {
  GameManager& gm = MakeManager();
  gm.currentHue = 0.4f;
  int steps = 0;
  while (gm.currentHue < 0.99f && steps < 1000) {
    gm.BlendStage();
    ++steps;
  }
  EXPECT_NEAR(steps, 236, 2);  // (1.0 - 0.4) / 0.0025
  for (int i = 0; i < 6; ++i) gm.BlendStage();
  EXPECT_LT(gm.currentHue, 0.02f);
}

}  // namespace
}  // namespace aerolune::test
