// Start-up of the real executable: from process start until it has presented its
// first frame (offscreen GL: the counter first_frame_ms, by the log line the window
// writes then) and until it has exited (the time), headless and with offscreen GL,
// into a fresh and an existing data directory; also each child's peak resident
// memory. Relies on posix_spawn and wait4; AEROLUNE_BIN runs another build of the
// game instead (such as an older one, for a ratio measured in the same run).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string Executable() {
  if (const char* bin = std::getenv("AEROLUNE_BIN"); bin && *bin) return bin;
  return AEROLUNE_EXECUTABLE;
}

struct Child {
  double seconds = 0;
  double firstFrameSeconds = -1;  // when it said it presented its first frame; -1: it did not
  double peakMb = 0;
  int status = -1;
};

// Runs the game for one frame; `offscreen` gives it a GL window on the offscreen driver.
Child RunOnce(bool offscreen, const std::string& dataDir) {
  std::vector<std::string> args = {Executable(), "--frames",   "1",    "--seed",
                                   "1",          "--data-dir", dataDir};
  if (!offscreen) args.insert(args.begin() + 1, "--headless");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    const std::string kv = *e;
    if (kv.rfind("SDL_VIDEODRIVER=", 0) != 0 && kv.rfind("SDL_AUDIODRIVER=", 0) != 0)
      env.push_back(kv);
  }
  env.push_back("SDL_VIDEODRIVER=offscreen");
  env.push_back("SDL_AUDIODRIVER=dummy");
  std::vector<char*> envp;
  for (std::string& kv : env) envp.push_back(kv.data());
  envp.push_back(nullptr);

  // The log comes through a pipe, read as it is written, so the first frame's line is timed.
  int pipeFds[2] = {-1, -1};
  if (pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  Child c;
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const bool spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0;
  close(pipeFds[1]);
  std::string log;
  char buf[4096];
  for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) {
    log.append(buf, static_cast<size_t>(n));
    if (c.firstFrameSeconds < 0 && log.find("First frame presented") != std::string::npos)
      c.firstFrameSeconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  close(pipeFds[0]);
  if (spawned) {
    rusage usage{};
    wait4(pid, &c.status, 0, &usage);
    c.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  }
  c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  posix_spawn_file_actions_destroy(&actions);
  return c;
}

void BM_Startup(benchmark::State& state) {
  const bool offscreen = state.range(0) != 0;
  const bool fresh = state.range(1) != 0;
  const fs::path dir = fs::temp_directory_path() / "aerolune-bench-startup";
  fs::remove_all(dir);
  if (!fresh) RunOnce(offscreen, dir.string());  // the preferences and log exist already
  double peak = 0, firstFrame = 0;
  int firstFrames = 0;
  for (auto _ : state) {
    if (fresh) fs::remove_all(dir);
    const Child c = RunOnce(offscreen, dir.string());
    if (!WIFEXITED(c.status) || WEXITSTATUS(c.status) != 0) {
      state.SkipWithError("the game did not start and exit cleanly");
      break;
    }
    state.SetIterationTime(c.seconds);
    peak = std::max(peak, c.peakMb);
    if (c.firstFrameSeconds >= 0) firstFrame += c.firstFrameSeconds, ++firstFrames;
  }
  state.counters["peak_rss_mb"] = peak;
  if (firstFrames > 0) state.counters["first_frame_ms"] = firstFrame / firstFrames * 1e3;
  fs::remove_all(dir);
}
BENCHMARK(BM_Startup)
    ->ArgNames({"offscreen", "fresh"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    // A shared machine is noisy: the spread is part of the figure.
    ->ComputeStatistics("min",
                        [](const std::vector<double>& v) {
                          return *std::min_element(v.begin(), v.end());
                        })
    ->ComputeStatistics("max",
                        [](const std::vector<double>& v) {
                          return *std::max_element(v.begin(), v.end());
                        })
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
