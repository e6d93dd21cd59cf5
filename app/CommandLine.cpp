// The executable's command line: flags into Options, usage on error.
// Relies on CLI11 for parsing and help text.
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include "engine/platform/WindowSize.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

namespace aerolune {

namespace {

// Splits at the first colon, so the path may hold colons of its own: "120:shots/a:b.png" gives
// frame 120 and path "shots/a:b.png". An empty frame or path is refused, and `out` is written only
// on success.
bool SplitScreenshot(const std::string& value, Screenshot& out) {
  const size_t colon = value.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 >= value.size()) return false;
  // std::stoi throws both for text that is no number and for one too large for an int; either way
  // the caller reports a usage error.
  try {
    size_t used = 0;
    const int frame = std::stoi(value.substr(0, colon), &used);
    // `used` is how many characters std::stoi consumed. For "12x:a.png" it stops at 2 while the
    // colon is at 3, so the value is refused instead of being read as frame 12.
    if (used != colon || frame < 0) return false;
    out = {frame, value.substr(colon + 1)};
    return true;
  } catch (const std::exception&) {
    return false;
  }
}
}  // namespace

// `options` is filled only at the very end, so every early return leaves it empty and the caller
// exits with `exitCode` and `message`.
ParseResult ParseCommandLine(int argc, const char* const* argv) {
  CLI::App app{"Aerolune: hold to fly, thread the rings."};
  app.name("aerolune");
  Options o;
  // CLI11 writes into these locals by reference during parse; they are checked and moved into `o`
  // afterwards, so an optional field stays empty when its flag was not given.
  int frames = 0;
  float dt = 0;
  std::string seed;
  std::vector<std::string> settings, screenshots;
  std::string window;

  app.add_flag("--headless", o.headless, "no window, no audio device (same game, same content)");
  auto* framesOpt =
      app.add_option(
             "--frames", frames,
             "stop after N frames (a headless run needs it, unless --input runs to its end)")
          ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  auto* dtOpt =
      app.add_option("--dt", dt, "fixed frame duration in seconds instead of the wall clock")
          ->check(CLI::Range(1e-6f, 1.0f));
  auto* seedOpt =
      app.add_option("--seed", seed, "seed of the game's random source (unsigned 64-bit)");
  app.add_option("--data-dir", o.dataDir, "preferences and log (default $XDG_DATA_HOME/aerolune)");
  // Without allow_extra_args(false) a vector option would go on taking the arguments after its
  // first value; this way each value needs its own flag.
  app.add_option("--setting", settings, "override a build-time setting, KEY=VALUE; repeatable")
      ->allow_extra_args(false);
  app.add_option("--input", o.inputFile, "scripted input file")->check(CLI::ExistingFile);
  app.add_option("--screenshot-at", screenshots, "save frame F as a PNG, F:PATH; repeatable")
      ->allow_extra_args(false);
  app.add_option("--summary", o.summaryPath, "write a JSON summary at exit");
  app.add_option("--window", window, "window size WxH (default 1280x720)");
  app.add_flag("--version", o.version, "print the version and exit");
  app.add_flag(
      "--autopilot", o.autopilot,
      "the game plays itself: starts runs, flies the corridor, restarts after a game over");
  app.add_option("--record", o.recordFile,
                 "write the run's input, frame times, seed and settings as an input script that "
                 "--input replays");

  ParseResult result;
  // CallForHelp derives from ParseError, so it has to be caught first, or --help would end with
  // status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.message = app.help();
    result.exitCode = 0;
    return result;
  } catch (const CLI::ParseError& e) {
    result.message = std::string(e.what()) + "\n\n" + app.help();
    result.exitCode = 2;
    return result;
  }

  auto usageError = [&](const std::string& text) {
    result.message = text + "\n\n" + app.help();
    result.exitCode = 2;
    return result;
  };

  if (*framesOpt) o.frames = frames;
  if (*dtOpt) {
    // The range check lets NaN through: every comparison with it is false.
    if (!std::isfinite(dt))
      return usageError("--dt: Value " + std::to_string(dt) + " not in range 0.000001 to 1.000000");
    // Left empty, this lets the frame loop choose: the wall clock with a window, 1/60 s when
    // headless.
    o.dt = dt;
  }
  if (*seedOpt) {
    uint64_t value = 0;
    // from_chars accepts no sign or leading space for an unsigned value and stops at the first
    // non-digit, so "-1", "12abc" and anything above the 64-bit range all fail the test below.
    const auto [end, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
    if (seed.empty() || ec != std::errc() || end != seed.data() + seed.size())
      return usageError("--seed: Value " + seed + " is not an integer from 0 to " +
                        std::to_string(std::numeric_limits<uint64_t>::max()));
    o.seed = value;
  }
  for (const std::string& s : settings) {
    // Only the first '=' separates, so "a=b=c" sets a to "b=c", and "a=" sets an empty value.
    const size_t eq = s.find('=');
    if (eq == std::string::npos || eq == 0)
      return usageError("--setting expects KEY=VALUE, got '" + s + "'");
    o.settings.emplace_back(s.substr(0, eq), s.substr(eq + 1));
  }
  for (const std::string& s : screenshots) {
    Screenshot shot;
    if (!SplitScreenshot(s, shot))
      return usageError("--screenshot-at expects F:PATH, got '" + s + "'");
    o.screenshots.push_back(shot);
  }
  if (!window.empty()) {
    // The same rule as a recording's "window" line, so every run recorded replays.
    const engine::WindowSize size = engine::WindowSize::Parse(window);
    if (!size.ok()) return usageError("--window " + size.error);
    o.windowWidth = size.width;
    o.windowHeight = size.height;
    o.windowSet = true;
  }
  // A headless replay may end where its script ends.
  if (o.headless && !o.frames && !o.version && o.inputFile.empty())
    return usageError("--headless needs --frames N (or an --input script to run to its end)");
  result.options = o;
  return result;
}

}  // namespace aerolune
