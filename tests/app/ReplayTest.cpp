// A windowed run recorded at wall-clock frame times replays exactly headless
// through scripts/replay: the same summary and the same preference rows, over
// flights on three seeds (one on an upright screen; small windows keep it quick), a shop purchase
// and an autopilot run, every digest and the end line checked. A malformed recording, one from
// another version or other content, and a flag or setting the recording does not have stop with
// a file:line error and exit 2; a replay that parts from its recording names the frame and both
// states and exits 1; a recording run killed mid-way replays up to its last whole frame.
// Relies on the built executable, offscreen GL and scripts/replay.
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

#include "engine/content/ContentFingerprint.h"
#include "engine/platform/Paths.h"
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
// where each frame fell in the sound device's output), for an autopilot run the pilot's own
// counters (its replay is the recorded taps), and what a replay says of its checks.
std::string Comparable(nlohmann::json summary) {
  summary.erase("frameTimes");
  summary.erase("audioFrames");
  summary.erase("autopilot");
  summary.erase("replay");
  return summary.dump(2);
}

// The header lines a recording of this build and content starts with.
std::string Header() {
  static const std::string header = "version " AEROLUNE_VERSION "\ncontent " +
                                    engine::ContentFingerprint(engine::ContentRoot()) + "\n";
  return header;
}

std::string Replace(std::string text, const std::string& what, const std::string& with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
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

// A phone's run: it steers by touch alone, which a desktop's input would not read.
constexpr const char* kTouchFlight =
    "10 click Main Menu/ScreenButton\n"
    "30 touch-down 1 0.5 0.5\n36 touch-up 1 0.5 0.5\n44 touch-down 1 0.4 0.6\n49 touch-up 1 0.4 "
    "0.6\n"
    "95 touch-down 1 0.5 0.5\n99 touch-up 1 0.5 0.5\n"
    "120 touch-down 1 0.5 0.5\n170 touch-up 1 0.5 0.5\n";

struct ReplayCase {
  const char* name;
  int seed;
  const char* script;  // nullptr: the autopilot flies
  const char* window;
  int frames;
  const char* before =
      nullptr;  // a headless run first, whose saved preferences the recording starts from
  const char* platform = nullptr;  // the device the run is played on, where not this desktop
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
  if (c.platform) args += std::string(" --setting input.platform=") + c.platform;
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
  // One digest a second of game time, every one matched, and the end line reached.
  ASSERT_TRUE(after.contains("replay")) << replayed.output;
  EXPECT_EQ(after["replay"]["digests"].get<int>(), static_cast<int>(before["time"].get<double>()));
  EXPECT_TRUE(after["replay"]["end"].get<bool>());
  EXPECT_FALSE(after["replay"]["cutShort"].get<bool>());
  EXPECT_EQ(PreferenceRows(dir / "replayed"), PreferenceRows(dir / "recorded"));
  // What the case is about did happen.
  if (c.before) {
    EXPECT_NE(recording.find("pref Gems int 99"), std::string::npos) << recording;
    EXPECT_GT(before["gems"].get<int>(), 999000);
  } else if (c.script == kShop) {
    EXPECT_GT(before["gems"].get<int>(), 999000);
  } else if (c.script == kTouchFlight) {
    EXPECT_NE(recording.find(std::string("setting input.platform=") + c.platform),
              std::string::npos)
        << recording;
    EXPECT_GT(before["highscore"].get<int>(), 0);  // the touches flew it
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
                      ReplayCase{"FromSavedPreferences", 14, kFlight, "640x360", 250, kShop},
                      ReplayCase{"TouchFlightOnAPhone", 11, kTouchFlight, "360x640", 250, nullptr,
                                 "android"}),
    [](const auto& info) { return std::string(info.param.name); });

struct BadCase {
  const char* name;
  const char* recording;  // "@HEAD@" stands for the version and content lines of this build
  const char* flags;
  int line;
  const char* says;
  bool storeInUse = false;  // the data folder already holds preferences
  const char* environment = "";
};

void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.name;
}

class BadRecording : public ReplayFixture, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadRecording, StopsWithTheFileAndLineAndExitStatus2) {
  const BadCase& c = GetParam();
  const fs::path rec = Write("rec.txt", Replace(c.recording, "@HEAD@", Header()));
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
  const RunResult r = RunShell(std::string(c.environment) + " " + cmd + " 2>&1");
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_NE(r.output.find(rec.string() + ":" + std::to_string(c.line) + ": "), std::string::npos)
      << r.output;
  EXPECT_NE(r.output.find(Replace(c.says, "@CONTENT@", Header().substr(Header().size() - 17, 16))),
            std::string::npos)
      << r.output;
}

constexpr const char* kHeader = "@HEAD@seed 5\nwindow 1280x720\nsetting ads.network=none\n";

INSTANTIATE_TEST_SUITE_P(
    Table, BadRecording,
    ::testing::Values(
        BadCase{"MalformedDt", "@HEAD@0 dt 0.016\n1 dt fast\n", "", 4, "must be a number"},
        BadCase{"NegativeDt", "0 dt -0.016\n", "", 1, "above 0 and at most 1 second"},
        BadCase{"NoTimeDt", "@HEAD@0 dt 0\n", "", 3, "above 0 and at most 1 second"},
        BadCase{"NewerVersion", "# from the future\nversion 99.0.0\n0 dt 0.016\n", "", 2,
                "recorded by aerolune 99.0.0, but this is aerolune " AEROLUNE_VERSION},
        BadCase{"OlderVersion", "version 0.0.1\n0 dt 0.016\n", "", 1,
                "recorded by aerolune 0.0.1, but this is aerolune " AEROLUNE_VERSION},
        BadCase{"OtherContent", "version " AEROLUNE_VERSION "\ncontent 0000000000000000\n", "", 2,
                "recorded with content 0000000000000000, but this content is @CONTENT@"},
        BadCase{"NoContentLine", "version " AEROLUNE_VERSION "\n0 dt 0.016\n", "", 1,
                "has no 'content' line"},
        BadCase{"ContradictedSeed", kHeader, "--seed 6", 3, "--seed 6 contradicts it"},
        BadCase{"ContradictedSetting", kHeader, "--setting ads.network=local", 5,
                "--setting ads.network=local contradicts it"},
        BadCase{"SettingNotRecorded", kHeader, "--setting net.totalTimeout=9", 1,
                "does not set net.totalTimeout; --setting net.totalTimeout=9 would change the run"},
        BadCase{"EnvironmentNotRecorded", kHeader, "", 1,
                "the environment's AEROLUNE_SETTING_NET_TOTALTIMEOUT=9 would change the run", false,
                "AEROLUNE_SETTING_NET_TOTALTIMEOUT=9"},
        // A key only the code knows a default for counts too.
        BadCase{"EnvironmentNotRecordedCodeDefault", kHeader, "", 1,
                "does not set store.address; the environment's AEROLUNE_SETTING_STORE_ADDRESS=x",
                false, "AEROLUNE_SETTING_STORE_ADDRESS=x"},
        BadCase{"EnvironmentContradicts", kHeader, "", 5,
                "the environment's AEROLUNE_SETTING_ADS_NETWORK=local contradicts it", false,
                "AEROLUNE_SETTING_ADS_NETWORK=local"},
        BadCase{"Autopilot", kHeader, "--autopilot", 1, "--autopilot would fly"},
        BadCase{"ContradictedWindow", kHeader, "--window 800x600", 4,
                "--window 800x600 contradicts"},
        // The command line's limit holds for the recording's screen too.
        BadCase{"HugeWindow", "@HEAD@window 16384x16384\n", "", 3, "at most 8192 pixels"},
        BadCase{"NoWindow", "@HEAD@window 00x00\n", "", 3, "at least 16"},
        BadCase{"ContradictedDt", "0 dt 0.02\n", "--dt 0.01", 1, "--dt 0.01 contradicts it"},
        // The player's own store is never overwritten by a replay.
        BadCase{"StoreInUse", "@HEAD@pref Gems int 5\n", "", 3,
                "other saved preferences than the data folder holds", true}),
    [](const auto& info) { return std::string(info.param.name); });

// A flight recorded headless (quick, and the same on every run), then replayed.
class RecordedFlight : public ReplayFixture {
 protected:
  void SetUp() override {
    ReplayFixture::SetUp();
    const RunResult r =
        RunShell(std::string(AEROLUNE_EXE) + " --headless --seed 21 --frames 400 --data-dir " +
                 (dir / "recorded").string() + " --input " + Write("script.txt", kFlight).string() +
                 " --record " + (dir / "rec.txt").string() + " 2>&1");
    ASSERT_EQ(r.status, 0) << r.output;
    recording = Read(dir / "rec.txt");
  }
  // Each replay starts from an empty data folder, as a recording wants.
  RunResult Replay(const std::string& text) {
    fs::remove_all(dir / "replayed");
    const fs::path edited = Write("edited.txt", text);
    return RunShell(std::string(AEROLUNE_EXE) + " --headless --data-dir " +
                    (dir / "replayed").string() + " --input " + edited.string() + " --summary " +
                    (dir / "replayed.json").string() + " 2>&1");
  }
  std::string recording;
};

// The first frame at or after `from` with a digest line in the recording.
int DigestFrameFrom(const std::string& recording, int from) {
  std::istringstream lines(recording);
  std::string line;
  while (std::getline(lines, line)) {
    int frame = -1;
    char word[16] = {};
    if (std::sscanf(line.c_str(), "%d %15s", &frame, word) == 2 && std::string(word) == "digest" &&
        frame >= from)
      return frame;
  }
  return -1;
}

TEST_F(RecordedFlight, AReplayThatPartsFromItsRecordingNamesTheFrameAndBothStatesAndExits1) {
  ASSERT_NE(recording.find(" digest score="), std::string::npos) << recording;
  ASSERT_NE(recording.find("400 end score="), std::string::npos) << recording;
  const RunResult same = Replay(recording);
  ASSERT_EQ(same.status, 0) << same.output;

  struct Case {
    const char* name;
    std::string edited;
    int frame;  // where the replay must part; -1: the first digest after the edit
    int editedFrame;
  };
  const int firstDigest = DigestFrameFrom(recording, 0);
  const std::string digestAt = " " + std::to_string(firstDigest) + " digest score=";
  std::string digestEdited = recording;
  const size_t at = digestEdited.find("\n" + std::to_string(firstDigest) + " digest score=");
  ASSERT_NE(at, std::string::npos);
  digestEdited.replace(digestEdited.find("score=", at) + 6, 1, "9");
  std::string endEdited = recording;
  endEdited.replace(endEdited.find("400 end score=") + 14, 1, "9");
  const Case cases[] = {
      {"DigestEdited", digestEdited, firstDigest, 0},
      {"EndEdited", endEdited, 400, 0},
      // The long hold into the ceiling starts later: the helicopter flies elsewhere.
      {"InputMoved", Replace(recording, "\n120 press ", "\n140 press "), -1, 120},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.edited, recording) << c.name;
    const RunResult r = Replay(c.edited);
    EXPECT_EQ(r.status, 1) << c.name << "\n" << r.output;
    const int frame = c.frame >= 0 ? c.frame : DigestFrameFrom(recording, c.editedFrame);
    EXPECT_NE(r.output.find("parts from the recording at frame " + std::to_string(frame) +
                            ": the recording has 'score="),
              std::string::npos)
        << c.name << "\n"
        << r.output;
    EXPECT_NE(r.output.find("the replay 'score="), std::string::npos) << c.name;
    const auto summary = nlohmann::json::parse(Read(dir / "replayed.json"));
    EXPECT_TRUE(summary["replay"]["diverged"].get<bool>()) << c.name;
    EXPECT_FALSE(summary["replay"]["end"].get<bool>()) << c.name;
  }
  // The replay script still prints the summary that says so, and passes the status on.
  const RunResult script =
      RunShell("AEROLUNE_EXE=" + std::string(AEROLUNE_EXE) + " " + AEROLUNE_REPLAY_SCRIPT + " " +
               Write("edited.txt", digestEdited).string() + " 2>/dev/null");
  EXPECT_EQ(script.status, 1) << script.output;
  EXPECT_TRUE(nlohmann::json::parse(script.output)["replay"]["diverged"].get<bool>());
}

TEST_F(RecordedFlight, ARecordingCutShortReplaysItsWholeFramesAndSaysSo) {
  // The file as a crash or a full disk leaves it: no end line, the last line maybe half.
  const size_t end = recording.find("400 end ");
  ASSERT_NE(end, std::string::npos);
  const size_t cut = recording.find("\n300 dt ");
  ASSERT_NE(cut, std::string::npos);
  struct Case {
    std::string text;
    int frames;
  };
  const Case cases[] = {
      {recording.substr(0, end), 399},      // its last frame may be half there
      {recording.substr(0, cut + 9), 300},  // "300 dt 0": frame 300 begun, 299 whole
      {recording.substr(0, cut + 1), 299},  // ends after frame 299's lines
  };
  for (const auto& [text, frames] : cases) {
    const RunResult r = Replay(text);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("it was cut short"), std::string::npos) << r.output;
    const auto summary = nlohmann::json::parse(Read(dir / "replayed.json"));
    EXPECT_TRUE(summary["replay"]["cutShort"].get<bool>());
    EXPECT_FALSE(summary["replay"]["diverged"].get<bool>());
    EXPECT_GE(summary["replay"]["digests"].get<int>(), 4);
    EXPECT_EQ(summary["frames"].get<int>(), frames);
  }
}

TEST_F(ReplayFixture, ARecordingRunKilledMidWayReplaysUpToItsLastWholeFrame) {
  // Headless and autopilot, so the run is busy in its frames when the kill comes.
  const fs::path rec = dir / "rec.txt";
  const RunResult killed = RunShell(
      std::string(AEROLUNE_EXE) + " --headless --autopilot --seed 3 --frames 100000000 " +
      "--data-dir " + (dir / "recorded").string() + " --record " + rec.string() +
      " >/dev/null 2>&1 & pid=$!; for i in $(seq 600); do "
      "[ \"$(cat " +
      rec.string() +
      " 2>/dev/null | grep -c ' digest ')\" -ge 30 ] && break; sleep 0.05; done; kill -9 $pid; "
      "wait $pid 2>/dev/null; echo $?");
  ASSERT_NE(killed.output.find("137"), std::string::npos) << killed.output;
  const std::string text = Read(rec);
  ASSERT_EQ(text.find(" end "), std::string::npos);

  const RunResult replayed =
      RunShell("AEROLUNE_EXE=" + std::string(AEROLUNE_EXE) + " " + AEROLUNE_REPLAY_SCRIPT + " " +
               rec.string() + " " + (dir / "replayed").string() + " 2>&1 >/dev/null");
  EXPECT_EQ(replayed.status, 0) << replayed.output;
  EXPECT_NE(replayed.output.find("it was cut short"), std::string::npos) << replayed.output;
  const auto summary =
      nlohmann::json::parse(RunShell("AEROLUNE_EXE=" + std::string(AEROLUNE_EXE) + " " +
                                     AEROLUNE_REPLAY_SCRIPT + " " + rec.string() + " 2>/dev/null")
                                .output);
  EXPECT_GE(summary["replay"]["digests"].get<int>(), 30);
  EXPECT_FALSE(summary["replay"]["diverged"].get<bool>());
  // Every frame the file holds but its last, which may have been half written.
  const size_t lastDt = text.rfind(" dt ");
  const int lastFrame = std::stoi(text.substr(text.rfind('\n', lastDt) + 1));
  EXPECT_EQ(summary["frames"].get<int>(), lastFrame);
}

}  // namespace
