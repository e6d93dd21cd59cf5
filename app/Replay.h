// What a recording's header lines mean to a run: the checks and options a
// replay takes from them, the header a recording run writes, and the wall
// clock both of them read.
// Relies on InputScript's header, the settings and the wall clock.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include <functional>

#include "app/CommandLine.h"
#include "engine/input/InputScript.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WallClock.h"

namespace aerolune {

// A script is a recording when it has a "version" line.
bool IsRecording(const engine::InputScript& script);

// Takes the window size from the header into the options, and throws
// std::runtime_error "file:line: message" for a recording made by another version or
// with other content (fingerprint is this content's, asked for recordings only), a
// command-line flag that contradicts a header line (--seed, --setting, --window, --dt
// against the "dt" lines), a --setting the recording does not have, or --autopilot.
void ApplyRecordingHeader(const engine::InputScript& script, Options& options,
                          const std::function<std::string()>& fingerprint);

// Throws std::runtime_error "file:line: message" when the environment sets a setting
// (fromEnvironment, by key) that a recording does not set to the same value.
void CheckEnvironmentSettings(const engine::InputScript& script,
                              const std::map<std::string, std::string>& fromEnvironment);

// A recording starts from the saved preferences its "pref" lines list (none for a
// fresh start): an empty store is given them; a store that holds anything else is
// left alone and the replay refused (std::runtime_error "file:line: message").
// Scripts that are not recordings (no "version" line) leave the store as it is.
void ApplyRecordedPreferences(const engine::InputScript& script, engine::Preferences& store);

// The setting that names the platform the game's input follows ("auto": the device's own).
inline constexpr const char* kPlatformSetting = "input.platform";

// The header of a run being recorded: version, content fingerprint, seed, screen
// size, clock, the settings that differ from the build's (with the ad network,
// the development aids, the language and the input's platform as this run resolved them) and the
// saved preferences it starts from.
engine::ScriptHeader RecordingHeader(const std::string& fingerprint, uint64_t seed, int width,
                                     int height, int64_t clockMs, int64_t utcOffset,
                                     bool localAdNetwork, const engine::Preferences& store);

// The wall clock of a recorded or replayed run: the last reading it was set to (at start,
// then at each "clock" line) plus the game's unscaled time since, so date stamps fall alike
// in a recording and its replays.
class RunClock : public engine::WallClock {
 public:
  RunClock(int64_t startMs, int64_t utcOffsetSeconds)
      : startMs_(startMs), utcOffset_(utcOffsetSeconds) {}
  TimePoint Now() const override;
  int64_t UtcOffsetSeconds(TimePoint) const override { return utcOffset_; }
  // From now on the clock reads `ms` plus the unscaled time from here.
  void Set(int64_t ms);
  int64_t NowMs() const;

 private:
  int64_t startMs_;
  int64_t utcOffset_;
  double setAt_ = 0.0;  // the unscaled time of the last reading set
};

}  // namespace aerolune
