// Recording headers: checks against the command line, the header of a new
// recording, the run clock. Relies on InputScript, Settings and the version macro.
#include "app/Replay.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <stdexcept>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Platform.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Localization.h"
#include "rules/SavedKeys.h"

namespace aerolune {

namespace {

// "1.2.3" as three numbers; nullopt for anything else.
std::optional<std::array<int, 3>> ParseVersion(std::string_view text) {
  // Walks p through the text, one number per turn, with a dot required after the first two.
  // "0.1.0" fills 0, 1 and 0 and leaves p at the end; "0.1" fails at the missing second dot.
  std::array<int, 3> parts{};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (size_t i = 0; i < parts.size(); ++i) {
    auto [next, ec] = std::from_chars(p, end, parts[i]);
    // from_chars takes no leading space or plus sign but does accept a minus, hence the test for
    // negatives. An empty field, as in "1..2", or a number too large for int comes back as an
    // error.
    if (ec != std::errc() || parts[i] < 0) return std::nullopt;
    p = next;
    if (i + 1 < parts.size()) {
      if (p == end || *p != '.') return std::nullopt;
      ++p;
    }
  }
  if (p != end) return std::nullopt;
  return parts;
}

}  // namespace

bool IsRecording(const engine::InputScript& script) {
  return script.header().version.has_value();
}

// The checks stop at the first contradiction, by exception. Those on version, content, autopilot
// and unlisted settings apply to recordings alone; the seed, setting, window and dt comparisons
// also hold for plain scripts with such lines. The window size is stored before the dt check, so
// the options may already be changed when that one throws.
void ApplyRecordingHeader(const engine::InputScript& script, Options& o,
                          const std::function<std::string()>& fingerprint) {
  const engine::ScriptHeader& h = script.header();
  auto fail = [&](int line, const std::string& message) {
    throw std::runtime_error(fmt::format("{}:{}: {}", script.fileName(), line, message));
  };
  if (h.version) {
    // Tests the form only and drops the numbers. The comparison that follows is on text, so
    // "0.01.0" would pass here and still differ from "0.1.0".
    if (!ParseVersion(h.version->value))
      fail(h.version->line,
           fmt::format("version must read like 0.1.0, not '{}'", h.version->value));
    // Another build may score the same input differently: a replay proves nothing there.
    if (h.version->value != AEROLUNE_VERSION)
      fail(h.version->line,
           fmt::format("recorded by aerolune {}, but this is aerolune {}; replay it with the "
                       "build that made it",
                       h.version->value, AEROLUNE_VERSION));
    if (!h.content)
      fail(h.version->line,
           "the recording has no 'content' line, so the content it ran on cannot be checked");
    // The fingerprint is asked for just here, once the version has matched and a content line is
    // known to exist; a plain script never needs it.
    if (const std::string ours = fingerprint(); h.content->value != ours)
      fail(h.content->line,
           fmt::format("recorded with content {}, but this content is {}; replay it with the "
                       "content that made it",
                       h.content->value, ours));
    if (o.autopilot)
      fail(h.version->line,
           "a recording replays its own input; --autopilot would fly the run differently");
  }
  if (h.seed && o.seed && *o.seed != h.seed->value)
    fail(h.seed->line, fmt::format("the recording's seed is {}; --seed {} contradicts it",
                                   h.seed->value, *o.seed));
  // Named copies, not structured bindings: clang 14 cannot capture those in a lambda.
  for (const auto& setting : o.settings) {
    const std::string& key = setting.first;
    const std::string& value = setting.second;
    const auto it = std::find_if(h.settings.begin(), h.settings.end(),
                                 [&](const auto& s) { return s.value.first == key; });
    // Values compare as text, so "1" and "1.0" count as different. Resolved values are no
    // exception: --setting ads.network=auto contradicts a recorded "local".
    if (it != h.settings.end() && it->value.second != value)
      fail(it->line, fmt::format("the recording sets {}={}; --setting {}={} contradicts it", key,
                                 it->value.second, key, value));
    if (it == h.settings.end() && h.version)
      fail(h.version->line,
           fmt::format("the recording does not set {}; --setting {}={} would change the run", key,
                       key, value));
  }
  if (h.window) {
    const glm::ivec2 size = h.window->value;
    if (o.windowSet && (o.windowWidth != size.x || o.windowHeight != size.y))
      fail(h.window->line,
           fmt::format("the recording's screen is {}x{}; --window {}x{} contradicts it", size.x,
                       size.y, o.windowWidth, o.windowHeight));
    o.windowWidth = size.x;
    o.windowHeight = size.y;
  }
  if (o.dt)
    for (const engine::ScriptEvent& e : script.events())
      if (e.action == engine::ScriptAction::FrameTime && e.seconds != *o.dt)
        fail(e.line, fmt::format("the recording's frame {} lasts {} s; --dt {} contradicts it",
                                 e.frame, e.seconds, *o.dt));
}

void CheckEnvironmentSettings(const engine::InputScript& script,
                              const std::map<std::string, std::string>& fromEnvironment) {
  const engine::ScriptHeader& h = script.header();
  if (!h.version) return;
  for (const auto& setting : fromEnvironment) {
    const std::string& key = setting.first;
    const std::string& value = setting.second;
    const std::string variable = engine::Settings::EnvironmentName(key);
    const auto it = std::find_if(h.settings.begin(), h.settings.end(),
                                 [&](const auto& s) { return s.value.first == key; });
    // A missing key has no line of its own, so the error points at the version line; a differing
    // value points at its setting's line.
    if (it == h.settings.end())
      throw std::runtime_error(
          fmt::format("{}:{}: the recording does not set {}; the environment's {}={} would "
                      "change the run",
                      script.fileName(), h.version->line, key, variable, value));
    if (it->value.second != value)
      throw std::runtime_error(
          fmt::format("{}:{}: the recording sets {}={}; the environment's {}={} contradicts it",
                      script.fileName(), it->line, key, it->value.second, variable, value));
  }
}

// Compares first, refuses second and writes last, so every refusal before SetRows leaves the store
// untouched.
void ApplyRecordedPreferences(const engine::InputScript& script, engine::Preferences& store) {
  const engine::ScriptHeader& h = script.header();
  if (!h.version) return;
  std::vector<engine::Preferences::Row> wanted;
  for (const auto& p : h.preferences)
    wanted.push_back({p.value.key, p.value.intValue, p.value.textValue});
  // The store lists its rows in key order; a recording edited by hand may not.
  std::sort(wanted.begin(), wanted.end(),
            [](const auto& a, const auto& b) { return a.key < b.key; });
  const std::vector<engine::Preferences::Row> held = store.Rows();
  // Equality depends on order as well as content, hence the sort above. Two empty lists also
  // return here, so an empty store past this point means wanted has at least one row, and front()
  // in the last error has an element.
  if (held == wanted) return;
  if (!held.empty())
    throw std::runtime_error(fmt::format(
        "{}:{}: the recording starts from other saved preferences than the data folder holds; "
        "replay it into an empty --data-dir (scripts/replay does)",
        script.fileName(), h.preferences.empty() ? h.version->line : h.preferences.front().line));
  // The recorded number can exceed an int, so its range is tested before anything is written:
  // 2147483648, one past a 32-bit INT_MAX, is refused. The loop runs over the header's entries
  // because wanted has lost the line numbers.
  for (const auto& p : h.preferences)
    if (p.value.intValue && (*p.value.intValue < INT_MIN || *p.value.intValue > INT_MAX))
      throw std::runtime_error(fmt::format("{}:{}: '{}' holds {}, more than a preference can",
                                           script.fileName(), p.line, p.value.key,
                                           *p.value.intValue));
  if (!store.SetRows(wanted))
    throw std::runtime_error(
        fmt::format("{}:{}: the recording's saved preferences could not be "
                    "written to the data folder",
                    script.fileName(), h.preferences.front().line));
}

// Captures the state a replay must start from, so it has to be called before the run writes any
// preference. The 0 beside each value fills the line number, as a header built in memory comes
// from no file line.
engine::ScriptHeader RecordingHeader(const std::string& fingerprint, uint64_t seed, int width,
                                     int height, int64_t clockMs, int64_t utcOffset,
                                     bool localAdNetwork, const engine::Preferences& store) {
  engine::ScriptHeader h;
  h.version = {{AEROLUNE_VERSION, 0}};
  h.content = {{fingerprint, 0}};
  h.seed = {{seed, 0}};
  h.window = {{glm::ivec2(width, height), 0}};
  h.clock = {{std::pair<int64_t, int64_t>(clockMs, utcOffset), 0}};
  const auto& settings = engine::Settings::Instance();
  // The four keys left out here are appended below with their resolved values. Copying them as
  // well would list a key twice, and the search in ApplyRecordingHeader takes the first match,
  // which would be the raw value.
  for (const auto& [key, value] : settings.Overridden())
    if (key != "ads.network" && key != "development" && key != "ui.language" &&
        key != kPlatformSetting)
      h.settings.push_back({{key, value}, 0});
  // "auto" means one thing in a window and another headless: the replay gets the answer.
  h.settings.push_back({{"ads.network", localAdNetwork ? "local" : "none"}, 0});
  // A development build and a release one default the development aids apart; a replay in
  // either runs them as the recorded run did.
  h.settings.push_back(
      {{"development", settings.GetBool("development", false) ? "true" : "false"}, 0});
  // Phones steer by touch and desktops by the mouse: a replay on a desktop reads the run's
  // input as the device that played it did.
  h.settings.push_back(
      {{kPlatformSetting, std::string(engine::PlatformName(engine::Input::platform()))}, 0});
  // The language came from the device or the player's choice; a replay elsewhere shows the same.
  h.settings.push_back({{"ui.language", engine::Localization::Instance().language()}, 0});
  // The leaderboard's entries hold the player's credentials and play no part in a run.
  for (const auto& row : store.Rows())
    if (!saved::IsLeaderboardKey(row.key.c_str()))
      h.preferences.push_back({{row.key, row.intValue, row.textValue}, 0});
  return h;
}

// Adds the unscaled seconds since the last Set to its reading: set to 1000 ms at 2.0 s, the clock
// reads 2500 ms at 3.5 s. Until the first Set, setAt_ is 0, so the whole unscaled time counts.
RunClock::TimePoint RunClock::Now() const {
  using namespace std::chrono;
  const auto elapsed = duration_cast<system_clock::duration>(
      duration<double>(static_cast<double>(engine::Time::unscaledTime()) - setAt_));
  return TimePoint(duration_cast<system_clock::duration>(milliseconds(startMs_))) + elapsed;
}

// Both fields move together. With a start of 1000 ms and 5 s gone, Set(6000) makes the clock read
// 6000; without the new setAt_ those 5 s would count again and give 11000.
void RunClock::Set(int64_t ms) {
  startMs_ = ms;
  setAt_ = static_cast<double>(engine::Time::unscaledTime());
}

int64_t RunClock::NowMs() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(Now().time_since_epoch()).count();
}

}  // namespace aerolune
