// A windowed run recorded at wall-clock frame times replays exactly headless
// through scripts/replay: the same summary and the same preference rows, over
// flights on three seeds (one on an upright screen; small windows keep it quick), a shop purchase
// and an autopilot run. A malformed recording, one from a newer version and a flag that contradicts
// the recording stop with a file:line error and exit 2. Relies on the built executable, offscreen
// GL and scripts/replay.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/Shell.h"

namespace {

namespace fs = std::filesystem;

using RunResult = aerolune::test::ShellResult;
using aerolune::test::RunShell;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every preference row, one line each, in key order.
std::string PreferenceRows(const fs::path& dataDir) {
  sqlite3* db = nullptr;
  std::string rows;
  if (sqlite3_open_v2((dataDir / "prefs.sqlite3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM prefs ORDER BY key", -1, &st,
                     nullptr);
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    for (int c = 0; c < 3; ++c) {
      const auto* text = sqlite3_column_text(st, c);
      // Appended piece by piece: a literal + std::string trips g++ 12's false -Wrestrict at -O3.
      if (c) rows += '|';
      rows += text ? reinterpret_cast<const char*>(text) : "null";
    }
    rows += "\n";
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// The summary as text without the fields that measure the wall clock (frame times, and
// where each frame fell in the sound device's output) and, for an autopilot run, the
// pilot's own counters (its replay is the recorded taps).
std::string Comparable(nlohmann::json summary) {
  summary.erase("frameTimes");
  summary.erase("audioFrames");
  summary.erase("autopilot");
  return summary.dump(2);
}

class ReplayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("aerolune-replay-" + std::to_string(::getpid()) + "-" +
                                       std::to_string(reinterpret_cast<uintptr_t>(this)));
    fs::remove_all(dir);
    fs::create_directories(dir / "recorded");
    fs::create_directories(dir / "replayed");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return dir / name;
  }
  fs::path dir;
};

// Start, hold and let go, the space key, a focus pause, the back key's pause
// screen, then a long hold into the ceiling, the game-over screen and a restart.
constexpr const char* kFlight =
    "10 click Main Menu/ScreenButton\n"
    "30 press 0.5 0.5\n36 release\n44 press 0.4 0.6\n49 release\n"
    "55 hold-key Space\n60 release-key Space\n"
    "66 pause\n70 resume\n"
    "76 key Escape\n84 click Pause/Resume\n"
    "95 press 0.5 0.5\n99 release\n"
    "120 press 0.5 0.5\n170 release\n"
    "230 click Game Over/TapHint\n";

// The hidden grant (six mute toggles, the shop opened and left twice, one more
// toggle), then the last body bought and confirmed, and a short flight in it.
constexpr const char* kShop =
    "10 click Main Menu/Buttons/Settings\n14 click Main Menu/Buttons/Settings\n"
    "18 click Main Menu/Buttons/Settings\n22 click Main Menu/Buttons/Settings\n"
    "26 click Main Menu/Buttons/Settings\n30 click Main Menu/Buttons/Settings\n"
    "34 click Main Menu/Buttons/Customize\n44 click Customize Screen/Exit\n"
    "54 click Main Menu/Buttons/Customize\n64 click Customize Screen/Exit\n"
    "74 click Main Menu/Buttons/Settings\n"
    "80 click Main Menu/Buttons/Customize\n100 click Page BODY/Content/ItemTemplate\n"
    "120 click Confirmation/Panel/Confirm\n140 click Customize Screen/Exit\n"
    "150 click Main Menu/ScreenButton\n180 press 0.5 0.5\n186 release\n";

struct ReplayCase {
  const char* name;
  int seed;
  const char* script;  // nullptr: the autopilot flies
  const char* window;
  int frames;
  const char* before =
      nullptr;  // a headless run first, whose saved preferences the recording starts from
};

void PrintTo(const ReplayCase& c, std::ostream* os) {
  *os << c.name;
}

class ReplayEquality : public ReplayFixture, public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(ReplayEquality, AWindowedRecordingReplaysHeadlessToTheSameSummaryAndPreferences) {
  const ReplayCase& c = GetParam();
  if (c.before) {
    const RunResult earlier =
        RunShell(std::string(AEROLUNE_EXE) + " --headless --frames 200 --data-dir " +
                 (dir / "recorded").string() + " --input " +
                 Write("before.txt", c.before).string() + " 2>&1");
    ASSERT_EQ(earlier.status, 0) << earlier.output;
  }
  std::string args = "--seed " + std::to_string(c.seed) + " --frames " + std::to_string(c.frames) +
                     " --window " + c.window + " --data-dir " + (dir / "recorded").string() +
                     " --summary " + (dir / "recorded.json").string() + " --record " +
                     (dir / "rec.txt").string();
  args += c.script ? " --input " + Write("script.txt", c.script).string() : " --autopilot";
  // No --dt: the window's frames take what the wall clock gives them.
  // Mesa's offscreen driver leaves a few hundred bytes behind once it is unloaded, which a
  // sanitizer build reports at exit from every windowed run; the headless replay stays checked.
  const RunResult recorded = RunShell(
      "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
      "LSAN_OPTIONS=detect_leaks=0 " +
      std::string(AEROLUNE_EXE) + " " + args + " 2>&1");
  ASSERT_EQ(recorded.status, 0) << recorded.output;
  ASSERT_EQ(recorded.output.find("running headless"), std::string::npos)
      << "no offscreen window: " << recorded.output;
  const std::string recording = Read(dir / "rec.txt");
  ASSERT_NE(recording.find("window " + std::string(c.window)), std::string::npos) << recording;
  ASSERT_NE(recording.find("setting ads.network=local"), std::string::npos) << recording;

  const RunResult replayed =
      RunShell("AEROLUNE_EXE=" + std::string(AEROLUNE_EXE) + " " + AEROLUNE_REPLAY_SCRIPT + " " +
               (dir / "rec.txt").string() + " " + (dir / "replayed").string() + " 2>/dev/null");
  ASSERT_EQ(replayed.status, 0) << replayed.output;

  const auto before = nlohmann::json::parse(Read(dir / "recorded.json"));
  const auto after = nlohmann::json::parse(replayed.output);
  EXPECT_EQ(Comparable(after), Comparable(before));
  EXPECT_EQ(PreferenceRows(dir / "replayed"), PreferenceRows(dir / "recorded"));
  // What the case is about did happen.
  if (c.before) {
    EXPECT_NE(recording.find("pref Gems int 99"), std::string::npos) << recording;
    EXPECT_GT(before["gems"].get<int>(), 999000);
  } else if (c.script == kShop) {
    EXPECT_GT(before["gems"].get<int>(), 999000);
  } else if (c.script == kFlight) {
    EXPECT_GT(before["highscore"].get<int>(), 0);
  } else {
    EXPECT_GE(before["autopilot"]["runs"].get<int>(), 1);  // long wall-clock frames may crash it
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReplayEquality,
    ::testing::Values(ReplayCase{"FlightSeed11", 11, kFlight, "640x360", 250},
                      ReplayCase{"FlightSeed12Upright", 12, kFlight, "360x640", 250},
                      ReplayCase{"FlightSeed13", 13, kFlight, "640x360", 250},
                      ReplayCase{"ShopPurchase", 5, kShop, "640x360", 200},
                      ReplayCase{"Autopilot", 9, nullptr, "640x360", 200},
                      ReplayCase{"FromSavedPreferences", 14, kFlight, "640x360", 250, kShop}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
  const char* name;
  const char* recording;
  const char* flags;
  int line;
  const char* says;
  bool storeInUse = false;  // the data folder already holds preferences
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class BadRecording : public ReplayFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadRecording, StopsWithTheFileAndLineAndExitStatus2) {
  const BadCase& c = GetParam();
  const fs::path rec = Write("rec.txt", c.recording);
  if (c.storeInUse) {
    const RunResult earlier =
        RunShell(std::string(AEROLUNE_EXE) + " --headless --frames 5 --data-dir " +
                 (dir / "replayed").string() + " 2>&1");
    ASSERT_EQ(earlier.status, 0) << earlier.output;
  }
  // Through the replay script where it takes no flags and no data folder, else the executable.
  const std::string cmd = *c.flags || c.storeInUse
                              ? std::string(AEROLUNE_EXE) + " --headless --data-dir " +
                                    (dir / "replayed").string() + " --input " + rec.string() + " " +
                                    c.flags
                              : "AEROLUNE_EXE=" + std::string(AEROLUNE_EXE) + " " +
                                    AEROLUNE_REPLAY_SCRIPT + " " + rec.string();
  const RunResult r = RunShell(cmd + " 2>&1");
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find(rec.string() + ":" + std::to_string(c.line) + ": "), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
}

constexpr const char* kHeader =
    "version 0.1.0\nseed 5\nwindow 1280x720\nsetting ads.network=none\n";

INSTANTIATE_TEST_SUITE_P(
    Table, BadRecording,
    ::testing::Values(
        BadCase{"MalformedDt", "version 0.1.0\n0 dt 0.016\n1 dt fast\n", "", 3, "must be a number"},
        BadCase{"NegativeDt", "0 dt -0.016\n", "", 1, "from 0 to 1 seconds"},
        BadCase{"NewerVersion", "# from the future\nversion 99.0.0\n0 dt 0.016\n", "", 2,
                "newer than this one"},
        BadCase{"ContradictedSeed", kHeader, "--seed 6", 2, "--seed 6 contradicts it"},
        BadCase{"ContradictedSetting", kHeader, "--setting ads.network=local", 4,
                "--setting ads.network=local contradicts it"},
        BadCase{"ContradictedWindow", kHeader, "--window 800x600", 3,
                "--window 800x600 contradicts"},
        BadCase{"ContradictedDt", "0 dt 0.02\n", "--dt 0.01", 1, "--dt 0.01 contradicts it"},
        // The player's own store is never overwritten by a replay.
        BadCase{"StoreInUse", "version 0.1.0\npref Gems int 5\n", "", 2,
                "other saved preferences than the data folder holds", true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
