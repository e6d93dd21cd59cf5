// SIGINT and SIGTERM end a run of the executable the way a quit does: the recording ends on a
// whole "quit" line, the summary is written, the store closes cleanly, and the exit status
// names the signal. Relies on fork/exec of the built executable and its data folder's log.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/platform/Preferences.h"
#include "rules/SavedKeys.h"
#include "tests/support/LogCapture.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

using Environment = std::vector<std::pair<std::string, std::string>>;

// Starts the executable with its output in `output` and `env` added to its environment, with
// both signals at their defaults whatever the test runner left them at.
pid_t Launch(const std::vector<std::string>& args, const fs::path& output, const Environment& env) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  std::FILE* out = std::freopen(output.c_str(), "w", stdout);
  if (!out || dup2(fileno(stdout), STDERR_FILENO) < 0) _exit(99);
  std::vector<char*> argv{const_cast<char*>(AEROLUNE_EXE)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(AEROLUNE_EXE, argv.data());
  _exit(98);
}

// Waits for the child to end, up to a minute; its raw wait status, or -1 when it did not end.
int WaitFor(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return -1;
}

TEST(StopSignalTest, ASignalEndsTheRunAsAQuitWouldAndTheStatusNamesIt) {
  struct Case {
    const char* name;
    int signal;
    bool windowed;
  };
  const Case cases[] = {
      {"SIGTERM, headless", SIGTERM, false},
      {"SIGINT, headless", SIGINT, false},
      // The window's library turns SIGINT into a plain quit of its own unless the game's
      // handler is in place first.
      {"SIGINT, windowed", SIGINT, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir =
        fs::temp_directory_path() / ("aerolune-signal-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(c.signal) + (c.windowed ? "w" : "h"));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Environment env;
    if (c.windowed) {
      env = {{"SDL_VIDEODRIVER", "offscreen"},
             {"SDL_AUDIODRIVER", "dummy"},
             // The GL driver, unloaded at exit, leaves blocks that a sanitized build would
             // report against the child, changing its exit status.
             {"LSAN_OPTIONS", "detect_leaks=0"}};
    }
    std::vector<std::string> args{"--frames",
                                  "100000000",
                                  "--autopilot",
                                  "--data-dir",
                                  (dir / "data").string(),
                                  "--record",
                                  (dir / "run.txt").string(),
                                  "--summary",
                                  (dir / "summary.json").string()};
    if (c.windowed)
      args.insert(args.end(), {"--window", "320x180"});
    else
      args.push_back("--headless");
    const pid_t pid = Launch(args, dir / "output.txt", env);
    ASSERT_GT(pid, 0);
    // The autopilot has pressed play once the game manager tells the helper a game started:
    // frames are running by then.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ReadText(dir / "data" / "aerolune.log").find("OpenStartGame") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(kill(pid, c.signal), 0);
    const int status = WaitFor(pid);
    const std::string output = ReadText(dir / "output.txt");
    ASSERT_TRUE(WIFEXITED(status)) << "ended by the signal itself, not by the game\n" << output;
    EXPECT_EQ(WEXITSTATUS(status), 128 + c.signal) << output;

    const nlohmann::json summary = nlohmann::json::parse(ReadText(dir / "summary.json"), nullptr,
                                                         /*allow_exceptions=*/false);
    ASSERT_TRUE(summary.is_object()) << "no summary\n" << output;
    const int frames = summary["frames"];
    EXPECT_GT(frames, 0);
    const std::string recording = ReadText(dir / "run.txt");
    ASSERT_FALSE(recording.empty());
    EXPECT_EQ(recording.back(), '\n') << "the recording was cut mid-line";
    EXPECT_NE(recording.find("\n" + std::to_string(frames) + " end "), std::string::npos)
        << "the recording does not end where the run did, frame " << frames;

    // The store was closed as after a quit: it opens cleanly, the folder is free again.
    aerolune::test::LogCapture log;
    auto prefs = engine::Preferences::Open((dir / "data").string());
    EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
    // Gems and the best score are stored as they change, so a stop at any moment keeps both.
    namespace saved = aerolune::saved;
    EXPECT_EQ(prefs->GetInt(saved::kGems.name, saved::kGems.fallback), summary["gems"]);
    EXPECT_EQ(prefs->GetInt(saved::kHighscore.name, 0), summary["highscore"]);
    prefs.reset();
    fs::remove_all(dir);
  }
}

}  // namespace
