// Recording headers: checks against the command line, the header of a new
// recording, the run clock. Relies on InputScript, Settings and the version macro.
#include "app/Replay.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <climits>
#include <stdexcept>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Localization.h"

namespace aerolune {

namespace {

// "1.2.3" as three numbers; nullopt for anything else.
std::optional<std::array<int, 3>> ParseVersion(std::string_view text) {
  std::array<int, 3> parts{};
  const char* p = text.data();
  const char* end = text.data() + text.size();
  for (size_t i = 0; i < parts.size(); ++i) {
    auto [next, ec] = std::from_chars(p, end, parts[i]);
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

void ApplyRecordingHeader(const engine::InputScript& script, Options& o) {
  const engine::ScriptHeader& h = script.header();
  auto fail = [&](int line, const std::string& message) {
    throw std::runtime_error(fmt::format("{}:{}: {}", script.fileName(), line, message));
  };
  if (h.version) {
    const auto recorded = ParseVersion(h.version->value);
    const auto ours = ParseVersion(AEROLUNE_VERSION);
    if (!recorded)
      fail(h.version->line,
           fmt::format("version must read like 0.1.0, not '{}'", h.version->value));
    if (ours && *recorded > *ours)
      fail(h.version->line,
           fmt::format("recorded by aerolune {}, newer than this one ({}); it may not replay here",
                       h.version->value, AEROLUNE_VERSION));
  }
  if (h.seed && o.seed && *o.seed != h.seed->value)
    fail(h.seed->line, fmt::format("the recording's seed is {}; --seed {} contradicts it",
                                   h.seed->value, *o.seed));
  for (const auto& s : h.settings)
    for (const auto& [key, value] : o.settings)
      if (key == s.value.first && value != s.value.second)
        fail(s.line, fmt::format("the recording sets {}={}; --setting {}={} contradicts it", key,
                                 s.value.second, key, value));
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

void ApplyRecordedPreferences(const engine::InputScript& script, engine::Preferences& store) {
  const engine::ScriptHeader& h = script.header();
  if (!h.version) return;
  std::vector<engine::Preferences::Row> wanted;
  for (const auto& p : h.preferences)
    wanted.push_back({p.value.key, p.value.intValue, p.value.textValue});
  const std::vector<engine::Preferences::Row> held = store.Rows();
  if (held == wanted) return;
  if (!held.empty())
    throw std::runtime_error(fmt::format(
        "{}:{}: the recording starts from other saved preferences than the data folder holds; "
        "replay it into an empty --data-dir (scripts/replay does)",
        script.fileName(), h.preferences.empty() ? h.version->line : h.preferences.front().line));
  for (const auto& p : h.preferences) {
    if (p.value.textValue) {
      store.SetString(p.value.key, *p.value.textValue);
    } else if (*p.value.intValue >= INT_MIN && *p.value.intValue <= INT_MAX) {
      store.SetInt(p.value.key, static_cast<int>(*p.value.intValue));
    } else {
      throw std::runtime_error(fmt::format("{}:{}: '{}' holds {}, more than a preference can",
                                           script.fileName(), p.line, p.value.key,
                                           *p.value.intValue));
    }
  }
}

engine::ScriptHeader RecordingHeader(uint64_t seed, int width, int height, int64_t clockMs,
                                     int64_t utcOffset, bool localAdNetwork,
                                     const engine::Preferences& store) {
  engine::ScriptHeader h;
  h.version = {{AEROLUNE_VERSION, 0}};
  h.seed = {{seed, 0}};
  h.window = {{glm::ivec2(width, height), 0}};
  h.clock = {{std::pair<int64_t, int64_t>(clockMs, utcOffset), 0}};
  for (const auto& [key, value] : engine::Settings::Instance().Overridden())
    if (key != "ads.network" && key != "ui.language") h.settings.push_back({{key, value}, 0});
  // "auto" means one thing in a window and another headless: the replay gets the answer.
  h.settings.push_back({{"ads.network", localAdNetwork ? "local" : "none"}, 0});
  // The language came from the device or the player's choice; a replay elsewhere shows the same.
  h.settings.push_back({{"ui.language", engine::Localization::Instance().language()}, 0});
  for (const auto& row : store.Rows())
    h.preferences.push_back({{row.key, row.intValue, row.textValue}, 0});
  return h;
}

RunClock::TimePoint RunClock::Now() const {
  using namespace std::chrono;
  const auto elapsed = duration_cast<system_clock::duration>(
      duration<double>(static_cast<double>(engine::Time::unscaledTime())));
  return TimePoint(duration_cast<system_clock::duration>(milliseconds(startMs_))) + elapsed;
}

}  // namespace aerolune
