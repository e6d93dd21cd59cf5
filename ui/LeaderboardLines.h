// The lines a leaderboard tab shows, worked out from its page: the top rows, then a gap line
// and the rows around the player when those do not follow on, and which page of lines holds
// the player. Relies on the leaderboard's value types only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/Leaderboard.h"

namespace aerolune {

struct BoardLine {
  bool gap = false;  // the "…" between the top and the rows around the player
  int64_t rank = 0;
  std::string name;
  int64_t score = 0;
  bool isPlayer = false;
  bool pending = false;
  friend bool operator==(const BoardLine&, const BoardLine&) = default;
};

// The top rows in order; then, of the rows around the player, those the top does not already
// show (a ranked row at or above the top's last rank), after a gap line unless they carry on
// straight from the top's last rank.
std::vector<BoardLine> BoardLines(const LeaderboardPage& page);

// The page (of perPage lines each) holding the player's line, the first one of them when
// several are marked; 0 when no line is the player's.
int PageOfPlayer(const std::vector<BoardLine>& lines, int perPage);

// How many pages of perPage lines the lines fill: at least 1.
int PageCount(size_t lines, int perPage);

}  // namespace aerolune
