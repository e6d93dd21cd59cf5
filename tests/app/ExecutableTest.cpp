// The aerolune executable end to end: usage errors exit 2, a broken content
// file stops start-up with exit 1 and leaves the preferences alone, a headless
// run writes its summary. Relies on the built executable and a temporary content root.
#include <gtest/gtest.h>

#include <iterator>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/platform/FolderLock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "tests/support/Noise.h"
#include "tests/support/Shell.h"

namespace {

namespace fs = std::filesystem;

using RunResult = aerolune::test::ShellResult;

RunResult Exec(const std::string& args, const std::string& env = "") {
  return aerolune::test::RunShell(env + " " + AEROLUNE_EXE + " " + args + " 2>&1");
}

class ExecutableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("aerolune-exe-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string DataDir() const { return "--data-dir " + (dir / "data").string(); }
  fs::path dir;
};

TEST_F(ExecutableTest, UsageErrorsExitWithStatus2) {
  struct Case {
    const char* args;
    const char* says;  // part of the first line; "" when any usage error will do
  };
  const Case cases[] = {
      {"--bogus", ""},
      {"--headless", ""},
      {"--frames abc --headless", ""},
      {"--frames -3 --headless", "not in range 1 to 2147483647"},
      {"--frames 0 --headless", "not in range 1 to 2147483647"},
      {"--dt 0 --headless --frames 1", "not in range 0.000001 to 1.000000"},
      {"--dt nan --headless --frames 1", "--dt: Value nan not in range"},
      {"--window 12by7", ""},
      {"--window 16384x16384 --headless --frames 1", "at most 8192 pixels"},
      {"--window 99999x99999 --headless --frames 1", "at most 8192 pixels"},
      // The same rule as a recording's screen, so every size accepted replays.
      {"--window 00x00 --headless --frames 1", "at least 16 and at most 8192 pixels"},
      {"--window 15x720 --headless --frames 1", "at least 16"},
      {"--window 640x360x2 --headless --frames 1", "expects WxH"},
      {"--seed -3 --headless --frames 1", "--seed: Value -3 is not an integer"},
      {"--seed 18446744073709551616 --headless --frames 1", "not an integer"},
      {"--setting novalue", ""},
      {"--screenshot-at 5 --headless --frames 1", ""},
      {"--input /no/such/file", ""},
  };
  for (const Case& c : cases) {
    const RunResult r = Exec(std::string(c.args) + " " + DataDir());
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find("Usage"), std::string::npos) << c.args;
    const std::string first = r.output.substr(0, r.output.find('\n'));
    EXPECT_NE(first.find(c.says), std::string::npos) << c.args << ": " << first;
    EXPECT_LT(first.size(), 120u) << "limits should read as numbers: " << first;
  }
}

// A setting nothing reads, or a safe area that does not parse, would change nothing without a
// word: the run stops and says which.
TEST_F(ExecutableTest, SettingsThatWouldDoNothingStopTheStart) {
  struct Case {
    const char* setting;
    int status;
    const char* says;
  };
  const Case cases[] = {
      {"nosuch.key=1", 2, "Unknown setting 'nosuch.key'"},
      {"ui.safearea=0,0,0,0", 2, "Unknown setting 'ui.safearea'"},
      {"ui.safeArea=0,90,0", 2, "ui.safeArea: '0,90,0' is not four insets"},
      {"ui.safeArea=0,90,0,40", 0, ""},
      {"render.maxFps=30", 0, ""},
  };
  for (const Case& c : cases) {
    const RunResult r =
        Exec(std::string("--headless --frames 2 --setting ") + c.setting + " " + DataDir());
    EXPECT_EQ(r.status, c.status) << c.setting << "\n" << r.output;
    if (*c.says)
      EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    else
      EXPECT_EQ(r.output.find("[error]"), std::string::npos) << r.output;
  }
}

TEST_F(ExecutableTest, ASummaryThatCannotBeWrittenFailsTheRun) {
  const RunResult r =
      Exec("--headless --frames 3 " + DataDir() + " --summary " + (dir / "no" / "s.json").string());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("Cannot write the summary to " + (dir / "no" / "s.json").string() +
                          ": No such file or directory"),
            std::string::npos)
      << r.output;
}

// A recording or a screenshot that cannot be written fails the run with a line saying where and
// why: before the run when the path takes no file, at the end when the disk refuses the bytes.
TEST_F(ExecutableTest, ARecordingOrScreenshotThatCannotBeWrittenFailsTheRun) {
  std::ofstream(dir / "file") << "x";  // a file where a folder should be
  const std::string blocked = (dir / "file" / "shot.png").string();
  struct Case {
    const char* name;
    bool windowed;
    std::string args;
    int status;
    std::string says;
  };
  const Case cases[] = {
      {"recording to a full disk", false, "--record /dev/full", 2,
       "/dev/full: cannot write the recording: No space left on device"},
      {"screenshot in a read-only file system", true, "--screenshot-at 2:/sys/aerolune-shot.png", 2,
       "Cannot write the screenshot of frame 2 to /sys/aerolune-shot.png: Permission denied"},
      {"screenshot under a file", true, "--screenshot-at 2:" + blocked, 2,
       "Cannot write the screenshot of frame 2 to " + blocked + ": Not a directory"},
      {"screenshot to a full disk", true, "--screenshot-at 2:/dev/full", 1,
       "Cannot write screenshot /dev/full: No space left on device"},
      {"screenshot with no window", false, "--screenshot-at 2:" + (dir / "s.png").string(), 1,
       "Screenshot of frame 2 needs a window or offscreen GL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult r = Exec(std::string(c.windowed ? "--window 320x180" : "--headless") +
                                 " --frames 5 " + c.args + " " + DataDir(),
                             "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
                             "LSAN_OPTIONS=detect_leaks=0");
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    if (c.windowed) {
      EXPECT_EQ(r.output.find("needs a window"), std::string::npos)
          << "a window that could not write its picture is not a missing window\n"
          << r.output;
    }
  }
}

// A second copy of the game on a data folder in use says so in one line and plays on defaults,
// leaving the first copy's progress as it was.
TEST_F(ExecutableTest, ASecondCopyOnAFolderInUsePlaysOnDefaultsAndSavesNothing) {
  auto first = engine::Preferences::Open((dir / "data").string());
  first->SetInt("Gems", 500);
  first->SetInt("Highscore", 77);
  const auto rows = first->Rows();
  const fs::path summary = dir / "summary.json";
  const RunResult r =
      Exec("--headless --frames 30 --seed 3 " + DataDir() + " --summary " + summary.string());
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string line = std::string(engine::kOpenElsewhere) + " (another running copy";
  EXPECT_NE(r.output.find(line), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find(line), r.output.rfind(line)) << "said once\n" << r.output;
  const nlohmann::json s = nlohmann::json::parse(std::ifstream(summary));
  EXPECT_EQ(s["gems"], 20) << "the bank on defaults";
  EXPECT_EQ(s["highscore"], 0);
  EXPECT_EQ(first->Rows(), rows) << "the second copy wrote into the first one's store";
}

TEST_F(ExecutableTest, VersionAndHelpExitZero) {
  EXPECT_EQ(Exec("--version").output.rfind("aerolune ", 0), 0u);
  EXPECT_EQ(Exec("--help").status, 0);
}

TEST_F(ExecutableTest, HeadlessRunWritesItsSummary) {
  const fs::path summary = dir / "summary.json";
  const RunResult r = Exec("--headless --frames 30 --dt 0.05 --seed 7 " + DataDir() +
                           " --summary " + summary.string());
  ASSERT_EQ(r.status, 0) << r.output;
  nlohmann::json s = nlohmann::json::parse(std::ifstream(summary));
  EXPECT_EQ(s["frames"], 30);
  EXPECT_NEAR(s["time"].get<double>(), 1.5, 1e-4);
  EXPECT_EQ(s["errors"], 0);
  // No configuration server is set in the shipped settings: the built-in values apply.
  EXPECT_EQ(s["config"]["interstitial_intitial_delay"], 300);
  EXPECT_EQ(s["config"]["rate_us_show_limit"], 4);
  EXPECT_TRUE(fs::exists(dir / "data" / "prefs.sqlite3"));
  EXPECT_TRUE(fs::exists(dir / "data" / "aerolune.log"));
}

TEST_F(ExecutableTest, OnlyRunsWithAWindowReportTheirFrameTimes) {
  struct Case {
    const char* flags;
    bool window;
  };
  for (const Case& c : {Case{"--headless", false}, Case{"--window 320x180", true}}) {
    const fs::path summary = dir / "summary.json";
    fs::remove(summary);
    const RunResult r = Exec(std::string(c.flags) + " --frames 12 --seed 7 " + DataDir() +
                                 " --summary " + summary.string(),
                             // The GL driver, unloaded at exit, leaves blocks that a
                             // sanitized build would report against this child.
                             std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy") +
                                 (c.window ? " LSAN_OPTIONS=detect_leaks=0" : ""));
    ASSERT_EQ(r.status, 0) << c.flags << "\n" << r.output;
    const nlohmann::json s = nlohmann::json::parse(std::ifstream(summary));
    ASSERT_EQ(s.contains("frameTimes"), c.window) << c.flags << "\n" << s.dump(2);
    if (!c.window) continue;
    const nlohmann::json& t = s["frameTimes"];
    EXPECT_EQ(t["frames"], 11) << "intervals between twelve pictures";
    const double median = t["median"], p95 = t["p95"], p99 = t["p99"], max = t["max"];
    EXPECT_GT(median, 0.0);
    EXPECT_LE(median, p95);
    EXPECT_LE(p95, p99);
    EXPECT_LE(p99, max);
  }
}

// libcurl and the libraries it brings are loaded by the first HTTPS request, so a run that
// fetches nothing never maps them; the dynamic linker's own log says what it loaded.
TEST_F(ExecutableTest, ARunThatFetchesNothingNeverLoadsLibcurl) {
  const RunResult r = Exec("--headless --frames 5 " + DataDir(), "LD_DEBUG=files");
  EXPECT_EQ(r.status, 0) << r.output;
  ASSERT_NE(r.output.find("libSDL2-2.0.so"), std::string::npos) << "the linker's log is read";
  EXPECT_EQ(r.output.find("libcurl"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("libnghttp2"), std::string::npos);
}

TEST_F(ExecutableTest, BrokenContentStopsStartUpAndWritesNoPreferences) {
  // A copy of the real content with one template broken.
  const fs::path content = dir / "content";
  fs::copy(engine::ContentRoot(), content, fs::copy_options::recursive);
  fs::create_directories(content / "Prefabs" / "Game");
  std::ofstream(content / "Prefabs" / "Game" / "Ring.json")
      << R"({"name": "Ring", "components": [{"type": "NoSuchComponent"}]})";
  const RunResult r =
      Exec("--headless --frames 5 " + DataDir(), "AEROLUNE_CONTENT=" + content.string());
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("content/Prefabs/Game/Ring.json: components[0].type"), std::string::npos)
      << r.output;
  EXPECT_FALSE(fs::exists(dir / "data" / "prefs.sqlite3"));
}

// Content that breaks only when the window is made or a frame first uses it ends the same way
// as a broken template: one line naming the file, exit 1, headless and windowed alike.
TEST_F(ExecutableTest, ContentFirstUsedByTheWindowOrAFrameStopsTheGame) {
  const std::string noise = aerolune::test::NoiseBytes(100 * 1024, 7);
  struct Case {
    const char* name;
    const char* file;  // under content/; written with text, or removed when text is null
    const std::string* text;
    bool windowed;
    const char* says;
  };
  const std::string badGlsl = "void main() { this is not glsl; }\n";
  const Case cases[] = {
      {"missing fragment source", "Shaders/Standard.frag", nullptr, true,
       "content/Shaders/Standard.json: passes[0].fragment"},
      {"shader that does not compile", "Shaders/Standard.frag", &badGlsl, true,
       "content/Shaders/Standard.json: the fragment shader does not compile: "},
      {"font of random bytes, windowed", "Fonts/NotoSansSC.otf", &noise, true,
       "content/Fonts/NotoSansSC.otf: not a font"},
      {"font of random bytes, headless", "Fonts/NotoSansSC.otf", &noise, false,
       "content/Fonts/NotoSansSC.otf: not a font"},
      {"missing font, windowed", "Fonts/NotoSansSC.otf", nullptr, true,
       "Required resource missing: Fonts/NotoSansSC"},
      {"missing font, headless", "Fonts/NotoSansSC.otf", nullptr, false,
       "Required resource missing: Fonts/NotoSansSC"},
  };
  const fs::path content = dir / "content";
  fs::copy(engine::ContentRoot(), content, fs::copy_options::recursive);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path target = content / c.file;
    const std::string original = [&] {
      std::ifstream in(target, std::ios::binary);
      return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    if (c.text)
      std::ofstream(target, std::ios::binary) << *c.text;
    else
      fs::remove(target);
    const RunResult r = Exec(
        std::string(c.windowed ? "--window 320x180" : "--headless") + " --frames 5 " + DataDir(),
        "SDL_VIDEODRIVER=offscreen AEROLUNE_CONTENT=" + content.string());
    std::ofstream(target, std::ios::binary) << original;
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(c.says), r.output.rfind(c.says)) << "said once\n" << r.output;
    EXPECT_EQ(r.output.find("Resource not found"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("terminate"), std::string::npos) << r.output;
  }
}

}  // namespace

namespace {

TEST(ExecutableRequiredTest, AMissingRequiredResourceStopsStartUpNamingItsPath) {
  const fs::path dir = fs::temp_directory_path() / ("aerolune-req-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(engine::ContentRoot(), dir / "content", fs::copy_options::recursive);
  fs::remove(dir / "content" / "RenderTextures" / "PreviewRender.json");
  const std::string cmd = "AEROLUNE_CONTENT=" + (dir / "content").string() + " " + AEROLUNE_EXE +
                          " --headless --frames 3 --data-dir " + (dir / "data").string() + " 2>&1";
  const auto [status, out] = aerolune::test::RunShell(cmd);
  EXPECT_EQ(status, 1) << out;
  // Whether the scene's preview camera or the required-asset check meets it
  // first, the message names the missing path.
  EXPECT_NE(out.find("RenderTextures/PreviewRender"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(dir / "data" / "prefs.sqlite3"));
  fs::remove_all(dir);
}

}  // namespace
