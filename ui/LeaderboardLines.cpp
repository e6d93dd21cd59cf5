// The lines of a leaderboard tab. Relies on LeaderboardLines.h only.
#include "ui/LeaderboardLines.h"

#include <algorithm>

namespace aerolune {

namespace {

BoardLine LineOf(const LeaderboardRow& row) {
  return {false, row.rank, row.name, row.score, row.isPlayer, row.pending};
}

}  // namespace

std::vector<BoardLine> BoardLines(const LeaderboardPage& page) {
  std::vector<BoardLine> lines;
  lines.reserve(page.top.size() + page.aroundPlayer.size() + 1);
  int64_t lastTopRank = 0;
  for (const LeaderboardRow& row : page.top) {
    lines.push_back(LineOf(row));
    lastTopRank = std::max(lastTopRank, row.rank);
  }
  bool gapPlaced = false;
  for (const LeaderboardRow& row : page.aroundPlayer) {
    // The two lists come from separate answers, so they may overlap when the player sits just
    // below the top; a row waiting for its verdict has no rank and always shows.
    if (row.rank > 0 && row.rank <= lastTopRank) continue;
    if (!gapPlaced) {
      gapPlaced = true;
      const bool carriesOn = row.rank > 0 && row.rank == lastTopRank + 1;
      if (!page.top.empty() && !carriesOn) {
        BoardLine gap;
        gap.gap = true;
        lines.push_back(gap);
      }
    }
    lines.push_back(LineOf(row));
  }
  return lines;
}

int PageOfPlayer(const std::vector<BoardLine>& lines, int perPage) {
  perPage = std::max(1, perPage);
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].isPlayer || lines[i].pending) return static_cast<int>(i) / perPage;
  return 0;
}

int PageCount(size_t lines, int perPage) {
  perPage = std::max(1, perPage);
  return std::max(1, static_cast<int>((lines + perPage - 1) / perPage));
}

}  // namespace aerolune
