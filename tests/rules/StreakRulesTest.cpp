// The run's score and streak rules on their own: the table of consecutive
// centre passes, the whole-second time score and the special gem's streaks.
#include <gtest/gtest.h>

#include "rules/StreakRules.h"

namespace {

using aerolune::ScoreCentrePass;

TEST(StreakRulesTest, ConsecutiveCentrePassesFollowTheTable) {
  struct Row {
    int points, wordList;
    bool gem;
    int specialAfter;
  };
  // Ring centre value 2; the 8th and every 4th after it are the special gem's.
  const Row rows[] = {{2, 0, false, 0}, {3, 1, false, 0}, {4, 1, false, 0}, {5, 2, true, 1},
                      {5, 2, true, 2},  {5, 2, true, 3},  {5, 2, true, 4},  {5, 2, true, 5},
                      {5, 2, true, 6},  {5, 2, true, 7},  {5, 2, true, 8}};
  int streak = 0, special = 0;
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("pass " + std::to_string(i + 1));
    const aerolune::CentrePass pass = ScoreCentrePass(streak, special, 2);
    EXPECT_EQ(pass.points, rows[i].points);
    EXPECT_EQ(pass.wordList, static_cast<size_t>(rows[i].wordList));
    EXPECT_EQ(pass.gemAward, rows[i].gem);
    EXPECT_EQ(pass.specialStreak, rows[i].specialAfter);
    EXPECT_LE(pass.streak, 3);
    streak = pass.streak;
    special = pass.specialStreak;
  }
}

TEST(StreakRulesTest, OnlyPassesWorthMoreThanOneAreCentrePasses) {
  EXPECT_FALSE(aerolune::IsCentrePass(1));
  EXPECT_FALSE(aerolune::IsCentrePass(0));
  EXPECT_TRUE(aerolune::IsCentrePass(2));
}

TEST(StreakRulesTest, TheTimeScoreCountsWholeSecondsOnly) {
  EXPECT_EQ(aerolune::WholeSecondsSince(0.0f, 0.99f), 0);
  EXPECT_EQ(aerolune::WholeSecondsSince(0.0f, 2.5f), 2);  // 0.5 carries over
  EXPECT_EQ(aerolune::WholeSecondsSince(2.0f, 2.5f), 0);
  EXPECT_EQ(aerolune::WholeSecondsSince(10.0f, 75.0f), 65);
}

TEST(StreakRulesTest, TheSpecialGemComesEveryFourthPassBeyondTheThird) {
  for (int s : {0, 1, 2, 3, 5, 7}) EXPECT_FALSE(aerolune::IsSpecialGemStreak(s)) << s;
  for (int s : {4, 8, 12}) EXPECT_TRUE(aerolune::IsSpecialGemStreak(s)) << s;
}

}  // namespace
