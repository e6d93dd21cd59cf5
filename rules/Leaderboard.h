// The leaderboard as the game sees it: the three periods, the rows and pages the screen
// shows, and the rule for which unsent runs wait. Relies on the standard library only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace aerolune {

enum class LeaderboardPeriod { AllTime, Week, Day };

// The tab order of the screen: all time, this week, today.
inline constexpr std::array<LeaderboardPeriod, 3> kLeaderboardPeriods{
    LeaderboardPeriod::AllTime, LeaderboardPeriod::Week, LeaderboardPeriod::Day};

// The server's name of a period: "all", "week", "day".
std::string_view LeaderboardPeriodName(LeaderboardPeriod period);

struct LeaderboardRow {
  int64_t rank = 0;  // 1 is the best; 0 while the row's run waits for its verdict
  std::string name;
  int64_t score = 0;
  bool isPlayer = false;
  bool pending = false;  // the player's own run, sent or waiting, not yet verified
};

// One tab's contents: the top of the board, then (when the player is further down) the
// rows around the player after a gap.
struct LeaderboardPage {
  LeaderboardPeriod period = LeaderboardPeriod::AllTime;
  std::vector<LeaderboardRow> top;
  std::vector<LeaderboardRow> aroundPlayer;  // empty when the player's row is in top
  bool loaded = false;   // false until a first answer (or a stored one) is there
  bool offline = false;  // the server could not be reached: these are the last rows it gave
};

// A finished run the server has not confirmed receiving yet.
struct UnsentRun {
  int64_t score = 0;
  int64_t frames = 0;
  uint64_t seed = 0;
  std::string version;
  std::string recording;  // the run's input recording, as the verifier replays it
  int64_t achievedAtMs = 0;
};

}  // namespace aerolune
