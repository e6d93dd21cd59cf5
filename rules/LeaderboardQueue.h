// Which finished runs wait for the server while it cannot be reached: the best unsent run of
// each period (all time, the UTC day, the ISO week), and their stored form.
// Relies on rules/Leaderboard.h and nlohmann_json for the stored text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/Leaderboard.h"

namespace aerolune {

// Whole UTC days since 1970-01-01 (earlier instants count negative days).
int64_t UtcDayNumber(int64_t unixMs);
// Whole ISO weeks (Monday to Sunday, UTC) since the week of 1970-01-01.
int64_t UtcWeekNumber(int64_t unixMs);

// The board's order: a higher score first, on a tie the earlier achievement.
bool BetterRun(const UnsentRun& a, const UnsentRun& b);
// The same run: a copy of one kept in the queue or sent.
bool SameRun(const UnsentRun& a, const UnsentRun& b);

// The queue after run joins it at nowMs: the best of all time, the best achieved in nowMs's
// UTC day and the best in its ISO week, each once, earliest first. A run of an earlier day or
// week that is best of neither stays only as the all-time best: the server counts a run for
// the day and week it arrives in.
std::vector<UnsentRun> QueueRun(std::vector<UnsentRun> queue, const UnsentRun& run, int64_t nowMs);
// The queue without run (the server answered for it).
std::vector<UnsentRun> RemoveRun(std::vector<UnsentRun> queue, const UnsentRun& run);

// The stored text: a JSON array of runs.
std::string FormatQueue(const std::vector<UnsentRun>& queue);
struct ParsedQueue {
  std::vector<UnsentRun> runs;
  // One line per entry that could not be read, naming its index and field; such an entry is
  // left out and the others kept.
  std::vector<std::string> problems;
};
// An empty text is an empty queue.
ParsedQueue ParseQueue(std::string_view text);

}  // namespace aerolune
