// The offline queue of finished runs: the period keys, the keep rule and the stored JSON form.
// Relies on nlohmann_json.
#include "rules/LeaderboardQueue.h"

#include <algorithm>
#include <charconv>

#include <nlohmann/json.hpp>

namespace aerolune {

namespace {

// Keeps a short list of finished runs and turns it into JSON text and back. QueueRun adds a run,
// picks a winner per period with Best and copies the distinct winners into a new list; RemoveRun
// drops a run by the same SameRun identity. Days and weeks are compared as plain integers from
// floored division. No state is held here: the caller passes a queue in and takes the new one
// back.
constexpr int64_t kDayMs = 86'400'000;

// C++ division truncates toward zero, which would put -1 ms in day 0; stepping down on a remainder
// with unlike signs gives day -1.
int64_t FloorDiv(int64_t a, int64_t b) {
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The best run of queue among those keep accepts, or null.
const UnsentRun* Best(const std::vector<UnsentRun>& queue, auto keep) {
  const UnsentRun* best = nullptr;
  for (const UnsentRun& r : queue)
    if (keep(r) && (!best || BetterRun(r, *best))) best = &r;
  return best;
}

}  // namespace

int64_t UtcDayNumber(int64_t unixMs) {
  return FloorDiv(unixMs, kDayMs);
}

// Sunday 1970-01-04 is day 3, and (3 + 3) / 7 is week 0; Monday is day 4 and starts week 1.
int64_t UtcWeekNumber(int64_t unixMs) {
  // 1970-01-01 was a Thursday: three days after the Monday that starts its week.
  return FloorDiv(UtcDayNumber(unixMs) + 3, 7);
}

bool BetterRun(const UnsentRun& a, const UnsentRun& b) {
  if (a.score != b.score) return a.score > b.score;
  return a.achievedAtMs < b.achievedAtMs;
}

// The version and the recording are not compared, so copies differing only there count as one run.
bool SameRun(const UnsentRun& a, const UnsentRun& b) {
  return a.achievedAtMs == b.achievedAtMs && a.seed == b.seed && a.score == b.score &&
         a.frames == b.frames;
}

std::vector<UnsentRun> QueueRun(std::vector<UnsentRun> queue, const UnsentRun& run, int64_t nowMs) {
  if (std::none_of(queue.begin(), queue.end(), [&](const UnsentRun& r) { return SameRun(r, run); }))
    queue.push_back(run);
  const int64_t day = UtcDayNumber(nowMs), week = UtcWeekNumber(nowMs);
  // These point into queue, so it must not change until the winners are copied. A period without
  // runs gives null.
  const UnsentRun* keep[] = {
      Best(queue, [](const UnsentRun&) { return true; }),
      Best(queue, [&](const UnsentRun& r) { return UtcWeekNumber(r.achievedAtMs) == week; }),
      Best(queue, [&](const UnsentRun& r) { return UtcDayNumber(r.achievedAtMs) == day; }),
  };
  std::vector<UnsentRun> kept;
  // One run can win several periods: with 900 from last week and 500 from today, today's run wins
  // both week and day, and two runs are kept.
  for (const UnsentRun* r : keep)
    if (r &&
        std::none_of(kept.begin(), kept.end(), [&](const UnsentRun& k) { return SameRun(k, *r); }))
      kept.push_back(*r);
  std::sort(kept.begin(), kept.end(),
            [](const UnsentRun& a, const UnsentRun& b) { return a.achievedAtMs < b.achievedAtMs; });
  return kept;
}

std::vector<UnsentRun> RemoveRun(std::vector<UnsentRun> queue, const UnsentRun& run) {
  std::erase_if(queue, [&](const UnsentRun& r) { return SameRun(r, run); });
  return queue;
}

std::string FormatQueue(const std::vector<UnsentRun>& queue) {
  nlohmann::json out = nlohmann::json::array();
  for (const UnsentRun& r : queue)
    out.push_back({{"score", r.score},
                   {"frames", r.frames},
                   // JSON numbers lose a 64-bit seed's low digits in many readers.
                   {"seed", std::to_string(r.seed)},
                   {"version", r.version},
                   {"recording", r.recording},
                   {"achievedAtMs", r.achievedAtMs}});
  return out.dump();
}

ParsedQueue ParseQueue(std::string_view text) {
  ParsedQueue parsed;
  if (text.empty()) return parsed;
  // With exceptions off, malformed text gives a discarded value, which fails the array check
  // below.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_array()) {
    parsed.problems.push_back("the queue is not a JSON array of runs");
    return parsed;
  }
  for (size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& e = doc[i];
    std::string problem;
    // Records the first failing field only, so an entry adds at most one problem.
    auto need = [&](const char* field, bool ok) {
      if (!ok && problem.empty())
        problem = "entry " + std::to_string(i) + ": field \"" + field + "\" is missing or wrong";
    };
    // Checked alone first: an entry that is not an object must leave here, because value() below
    // throws on one.
    need("score", e.is_object() && e.contains("score") && e["score"].is_number_integer());
    if (!problem.empty()) {
      parsed.problems.push_back(problem);
      continue;
    }
    need("frames", e.contains("frames") && e["frames"].is_number_integer());
    need("version", e.contains("version") && e["version"].is_string());
    need("recording", e.contains("recording") && e["recording"].is_string());
    need("achievedAtMs", e.contains("achievedAtMs") && e["achievedAtMs"].is_number_integer());
    UnsentRun r;
    if (problem.empty()) {
      const nlohmann::json& seed = e.value("seed", nlohmann::json());
      const std::string digits = seed.is_string() ? seed.get<std::string>() : "";
      // from_chars stops at the first non-digit, so "12x" parses as 12; comparing end with the
      // text's end rejects it.
      const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), r.seed);
      need("seed", !digits.empty() && ec == std::errc() && end == digits.data() + digits.size());
    }
    if (!problem.empty()) {
      parsed.problems.push_back(problem);
      continue;
    }
    r.score = e["score"].get<int64_t>();
    r.frames = e["frames"].get<int64_t>();
    r.version = e["version"].get<std::string>();
    r.recording = e["recording"].get<std::string>();
    r.achievedAtMs = e["achievedAtMs"].get<int64_t>();
    parsed.runs.push_back(std::move(r));
  }
  return parsed;
}

}  // namespace aerolune
