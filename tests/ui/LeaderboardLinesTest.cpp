// The lines a leaderboard tab shows for a page: where the gap goes, rows the two lists share,
// a run waiting for its verdict, and the page that holds the player.
// Relies on LeaderboardLines only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/LeaderboardLines.h"

namespace aerolune {
namespace {

// Checks how a leaderboard page becomes display lines and how those lines split into pages. Small
// builders make rows from ranks, BoardLines turns a page into lines, and Shape flattens the result
// into one string, so a table case compares order, gaps and marks at once. The paging test builds
// its lines by hand, so it doesn't depend on BoardLines.
LeaderboardRow Row(int64_t rank, bool player = false, bool pending = false) {
  return {rank, "P" + std::to_string(rank), 1000 - rank, player, pending};
}

// Both ends are included. The default player of -1 matches no rank here, so no row is marked.
std::vector<LeaderboardRow> Ranks(int64_t first, int64_t last, int64_t player = -1) {
  std::vector<LeaderboardRow> rows;
  for (int64_t r = first; r <= last; ++r) rows.push_back(Row(r, r == player));
  return rows;
}

// A line as a short word: "3" a rank, "3*" the player's, "?" a pending run, "…" the gap.
std::string Shape(const std::vector<BoardLine>& lines) {
  std::string out;
  for (const BoardLine& l : lines) {
    if (!out.empty()) out += ' ';
    // The order matters: a pending run has rank 0 and may also be the player's, yet must read "?"
    // and not "0*".
    if (l.gap)
      out += "…";
    else if (l.pending)
      out += "?";
    else
      out += std::to_string(l.rank) + (l.isPlayer ? "*" : "");
  }
  return out;
}

TEST(LeaderboardLines, TopThenAGapOnlyWhereRanksAreSkipped) {
  const LeaderboardRow pending = Row(0, true, true);
  // In the overlap case the top ends at 5 and the rows around start at 3, so 3 to 5 appear once
  // and 6 follows without a gap. In the last case rank 2 is dropped as shared, but the pending run
  // stays although its rank 0 is below 2.
  const struct {
    const char* what;
    std::vector<LeaderboardRow> top, around;
    std::string lines;
  } cases[] = {
      {"an empty board", {}, {}, ""},
      {"the player in the top", Ranks(1, 4, 2), {}, "1 2* 3 4"},
      {"the player far below", Ranks(1, 3), Ranks(40, 42, 41), "1 2 3 … 40 41* 42"},
      {"rows around that carry straight on", Ranks(1, 3), Ranks(4, 6, 5), "1 2 3 4 5* 6"},
      {"rows around that overlap the top", Ranks(1, 5), Ranks(3, 8, 6), "1 2 3 4 5 6* 7 8"},
      {"rows around wholly inside the top", Ranks(1, 5), Ranks(2, 4, 3), "1 2 3 4 5"},
      {"no top, only the player's neighbours", {}, Ranks(7, 9, 8), "7 8* 9"},
      {"a pending run below the top", Ranks(1, 2), {pending}, "1 2 … ?"},
      {"a pending run never taken for a shared row",
       Ranks(1, 2),
       {Row(2), pending, Row(3)},
       "1 2 … ? 3"},
  };
  for (const auto& c : cases) {
    LeaderboardPage page;
    page.top = c.top;
    page.aroundPlayer = c.around;
    EXPECT_EQ(Shape(BoardLines(page)), c.lines) << c.what;
  }
}

TEST(LeaderboardLines, ALineKeepsItsRowsNameAndScore) {
  LeaderboardPage page;
  page.top = {{1, "Pilot-1234", 1234567, false, false}};
  const std::vector<BoardLine> lines = BoardLines(page);
  // Stops the test here on a wrong size, since lines[0] would be out of range on an empty list.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].name, "Pilot-1234");
  EXPECT_EQ(lines[0].score, 1234567);
}

TEST(LeaderboardLines, ThePageOfThePlayersLine) {
  const auto lines = [](int count, int playerAt, bool pending) {
    std::vector<BoardLine> out(static_cast<size_t>(count));
    // Sets just one of the two flags, so a pending line must be found without isPlayer; -1 marks
    // none.
    if (playerAt >= 0) (pending ? out[playerAt].pending : out[playerAt].isPlayer) = true;
    return out;
  };
  // The page is the line's index divided by perPage, rounded down: 9 / 10 is page 0, 10 / 10 is
  // page 1, 41 / 20 is page 2.
  const struct {
    int count, playerAt, perPage, page;
    bool pending;
  } cases[] = {
      {42, 30, 10, 3, false}, {42, 9, 10, 0, false}, {42, 10, 10, 1, false},
      {42, -1, 10, 0, false}, {42, 41, 20, 2, true}, {5, 3, 0, 3, false},  // 0 a page: 1
  };
  for (const auto& c : cases)
    EXPECT_EQ(PageOfPlayer(lines(c.count, c.playerAt, c.pending), c.perPage), c.page)
        << c.count << " lines, the player's at " << c.playerAt << ", " << c.perPage << " a page";
  // An empty board still counts as one page; 42 lines round up to 5, while 40 fill exactly 4.
  EXPECT_EQ(PageCount(0, 10), 1);
  EXPECT_EQ(PageCount(42, 10), 5);
  EXPECT_EQ(PageCount(40, 10), 4);
}

}  // namespace
}  // namespace aerolune
