// The offline queue's rule: which unsent runs wait (the best of all time, of the UTC day and of
// the ISO week), the period keys across year ends, and the stored form with bad entries named.
// Relies on rules/LeaderboardQueue only.
#include "rules/LeaderboardQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace aerolune {
namespace {

// Milliseconds of a UTC date and hour.
int64_t At(int year, int month, int day, int hour = 12) {
  // Days from civil (H. Hinnant's algorithm).
  year -= month <= 2;
  // January and February were just moved into the previous year, so a year runs from March and a
  // leap day comes last. Taking 399 off a negative year first makes the division round down
  // instead of towards zero.
  const int era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(year - era * 400);
  // Days since 1 March. For 4 January the shifted month is 10, so (153 * 10 + 2) / 5 gives 306,
  // and adding 4 - 1 gives 309.
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 moves day zero from 1 March of year 0 to 1
  // January 1970. For 4 January 2027 that is 5 * 146097 + 9805 - 719468 = 20822.
  const int64_t days = static_cast<int64_t>(era) * 146097 + doe - 719468;
  return (days * 24 + hour) * 3'600'000;
}

// Every varying field comes from the two arguments, so two calls with the same score and time
// describe the same run. The duplicate case and the RemoveRun check below depend on that.
UnsentRun Finished(int64_t score, int64_t when) {
  UnsentRun r;
  r.score = score;
  r.frames = 100 + score;
  r.seed = static_cast<uint64_t>(when);
  r.version = "0.1.0";
  r.recording = "H4sI";
  r.achievedAtMs = when;
  return r;
}

// Keeps the queue's order, so comparing the result checks the order of the waiting runs as well as
// their scores.
std::vector<int64_t> Scores(const std::vector<UnsentRun>& q) {
  std::vector<int64_t> out;
  for (const UnsentRun& r : q) out.push_back(r.score);
  return out;
}

TEST(LeaderboardQueueTest, DaysAndIsoWeeksChangeWhereTheCalendarSays) {
  struct Case {
    int64_t a, b;
    bool sameDay, sameWeek;
  };
  // The last pair starts at -3600000 ms. A division that rounds towards zero would give day 0 on
  // both sides, so the keys have to round down.
  const Case cases[] = {
      {At(2026, 12, 31, 0), At(2026, 12, 31, 23), true, true},
      {At(2026, 12, 31, 23), At(2027, 1, 1, 0), false, true},  // Thursday, Friday: one ISO week
      {At(2027, 1, 3, 23), At(2027, 1, 4, 0), false, false},   // Sunday, then Monday's new week
      {At(2026, 12, 28, 0), At(2027, 1, 3, 23), false, true},  // Monday to Sunday
      {At(1969, 12, 31, 23), At(1970, 1, 1, 0), false, true},  // before the epoch counts down
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UtcDayNumber(c.a) == UtcDayNumber(c.b), c.sameDay) << c.a << " " << c.b;
    EXPECT_EQ(UtcWeekNumber(c.a) == UtcWeekNumber(c.b), c.sameWeek) << c.a << " " << c.b;
  }
}

TEST(LeaderboardQueueTest, TheBestOfEachPeriodWaitsAndNothingElse) {
  // 30 December 2026 is a Wednesday in the ISO week that ends on 3 January, so it shares neither
  // day nor week with the other two.
  const int64_t monday = At(2027, 1, 4), tuesday = At(2027, 1, 5), lastWeek = At(2026, 12, 30);
  struct Case {
    const char* what;
    std::vector<UnsentRun> before;
    UnsentRun added;
    int64_t now;
    std::vector<int64_t> kept;
  };
  // In the case with 90 and 30 from last week, 90 stays as the best of all time and 40 is the best
  // of both today and this week. 30 leads no period and is dropped.
  const Case cases[] = {
      {"a first run waits", {}, Finished(50, tuesday), tuesday, {50}},
      {"a lower run of the same day goes",
       {Finished(50, tuesday - 1000)},
       Finished(40, tuesday),
       tuesday,
       {50}},
      {"a higher run replaces it",
       {Finished(50, tuesday - 1000)},
       Finished(60, tuesday),
       tuesday,
       {60}},
      {"yesterday's best stays as the week's best beside today's",
       {Finished(50, monday)},
       Finished(40, tuesday),
       tuesday,
       {50, 40}},
      {"last week's best stays only as the best of all time",
       {Finished(90, lastWeek), Finished(30, lastWeek + 1000)},
       Finished(40, tuesday),
       tuesday,
       {90, 40}},
      {"a tie keeps the earlier run",
       {Finished(50, tuesday - 1000)},
       Finished(50, tuesday),
       tuesday,
       {50}},
      {"the same run twice is one", {Finished(50, tuesday)}, Finished(50, tuesday), tuesday, {50}},
  };
  for (const Case& c : cases) {
    const std::vector<UnsentRun> q = QueueRun(c.before, c.added, c.now);
    EXPECT_EQ(Scores(q), c.kept) << c.what;
  }
  // Both runs score 50, so only the time shows which of them was kept.
  EXPECT_EQ(
      QueueRun({Finished(50, tuesday - 1000)}, Finished(50, tuesday), tuesday)[0].achievedAtMs,
      tuesday - 1000);
  EXPECT_EQ(
      Scores(RemoveRun({Finished(90, lastWeek), Finished(40, tuesday)}, Finished(90, lastWeek))),
      std::vector<int64_t>{40});
}

TEST(LeaderboardQueueTest, TheStoredFormReadsBackAndNamesWhatItCannotRead) {
  UnsentRun big = Finished(7, At(2027, 1, 4));
  big.seed = 18446744073709551615ull;  // more digits than a double keeps
  const std::vector<UnsentRun> queue{Finished(5, At(2027, 1, 3)), big};
  const ParsedQueue back = ParseQueue(FormatQueue(queue));
  EXPECT_TRUE(back.problems.empty());
  ASSERT_EQ(back.runs.size(), 2u);
  for (size_t i = 0; i < queue.size(); ++i) {
    EXPECT_TRUE(SameRun(back.runs[i], queue[i]));
    EXPECT_EQ(back.runs[i].recording, queue[i].recording);
    EXPECT_EQ(back.runs[i].version, queue[i].version);
  }
  EXPECT_TRUE(ParseQueue("").runs.empty());

  struct Bad {
    const char* text;
    size_t kept;
    const char* problem;
  };
  // A bad entry costs only itself: with seed "12x" in entry 0, entry 1 is still kept. Entries are
  // counted from zero, and a number in quotes does not pass as a score.
  const Bad bad[] = {
      {"{\"score\":1}", 0, "not a JSON array"},
      {"not json", 0, "not a JSON array"},
      {R"([{"score":"9"}])", 0, "entry 0: field \"score\""},
      {R"([{"score":9,"frames":1,"seed":"12x","version":"0.1.0","recording":"a","achievedAtMs":1},
           {"score":9,"frames":1,"seed":"12","version":"0.1.0","recording":"a","achievedAtMs":1}])",
       1, "entry 0: field \"seed\""},
      {R"([{"score":9,"frames":1,"seed":"12","version":"0.1.0","achievedAtMs":1}])", 0,
       "entry 0: field \"recording\""},
  };
  for (const Bad& b : bad) {
    const ParsedQueue p = ParseQueue(b.text);
    EXPECT_EQ(p.runs.size(), b.kept) << b.text;
    // Has to be an ASSERT, because the next line reads the first problem and must not run on an
    // empty list.
    ASSERT_EQ(p.problems.size(), 1u) << b.text;
    EXPECT_NE(p.problems[0].find(b.problem), std::string::npos) << p.problems[0];
  }
}

}  // namespace
}  // namespace aerolune
