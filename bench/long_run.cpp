// One autopilot run of a million frames: the cost of a frame near its start
// and after the million, as their ratio, with what the run keeps alive at both
// points (scene objects, routines, particles, gems and rings out of their pools,
// resident memory).
// Relies on GameSession with the autopilot, the stage's pools and the scene.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameSession.h"
#include "engine/platform/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameManager.h"
#include "game/StageManager.h"

namespace {

using aerolune::GameManager;

constexpr int kFrames = 1'000'000;
constexpr int kWarmUp = 1200;  // from the menu into the run, and its first rings and gems
constexpr int kWindow = 6000;  // frames timed at each end: 100 s of play

// Wall time per frame (its median, as the rest of the machine may get in the way) and this
// thread's CPU time per frame (its mean, which a waiting disk write does not inflate).
struct Window {
  double medianUs = 0;
  double cpuMeanUs = 0;
};

// What the run keeps alive at one moment.
struct Alive {
  double objects = 0, routines = 0, particles = 0, gemsOut = 0, ringsOut = 0, gemsMade = 0;
  double residentMb = 0;
};

double ResidentMb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1 << 20);
}

double ThreadCpuUs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

class LongRun {
 public:
  explicit LongRun(const std::string& dataDir) {
    engine::Log::SetStderr(false);
    aerolune::Options o;
    o.headless = true;
    o.seed = 3;
    o.dataDir = dataDir;
    o.autopilot = true;
    if (session_.Start(o) != 0) std::abort();
  }

  void Steps(int n) {
    for (int i = 0; i < n; ++i) session_.Frame(1.0f / 60, false);
  }

  Window Time(int n) {
    std::vector<double> us;
    us.reserve(static_cast<size_t>(n));
    const double cpu0 = ThreadCpuUs();
    for (int i = 0; i < n; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      session_.Frame(1.0f / 60, false);
      const auto t1 = std::chrono::steady_clock::now();
      us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    Window w;
    w.cpuMeanUs = (ThreadCpuUs() - cpu0) / static_cast<double>(n);
    std::nth_element(us.begin(), us.begin() + n / 2, us.end());
    w.medianUs = us[static_cast<size_t>(n / 2)];
    return w;
  }

  Alive Count() {
    engine::Scene& scene = session_.scene();
    const aerolune::StageManager& stage = *GameManager::instance->stageManager;
    Alive a;
    a.objects = static_cast<double>(scene.objectCount());
    a.routines = static_cast<double>(scene.routines().Count());
    for (const engine::ParticleSystem* ps : scene.FindObjectsOfType<engine::ParticleSystem>(true))
      a.particles += ps->particleCount();
    a.gemsOut = static_cast<double>(stage.gems->unpooledCount());
    a.ringsOut = static_cast<double>(stage.rings->unpooledCount());
    a.gemsMade = static_cast<double>(stage.gems->unpooledCount() + stage.gems->pooledCount());
    a.residentMb = ResidentMb();
    return a;
  }

  bool OneUnbrokenRun() const {
    const aerolune::Autopilot* pilot = session_.autopilot();
    return pilot && pilot->runs() == 1 && pilot->crashes() == 0;
  }

 private:
  aerolune::GameSession session_;
};

void BM_MillionFrameRun(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "aerolune-bench-long-run";
  std::filesystem::remove_all(dir);
  for (auto _ : state) {
    LongRun run(dir.string());
    run.Steps(kWarmUp);
    const Window start = run.Time(kWindow);
    const Alive early = run.Count();
    run.Steps(kFrames - kWarmUp - 2 * kWindow);
    const Window late = run.Time(kWindow);
    const Alive end = run.Count();
    if (!run.OneUnbrokenRun()) {
      state.SkipWithError("the autopilot did not fly one unbroken run");
      break;
    }
    state.counters["start_median_us"] = start.medianUs;
    state.counters["late_median_us"] = late.medianUs;
    state.counters["start_cpu_us"] = start.cpuMeanUs;
    state.counters["late_cpu_us"] = late.cpuMeanUs;
    state.counters["late_over_start_cpu"] = late.cpuMeanUs / start.cpuMeanUs;
    state.counters["late_over_start_median"] = late.medianUs / start.medianUs;
    const std::pair<const char*, double Alive::*> counts[] = {
        {"objects", &Alive::objects},       {"routines", &Alive::routines},
        {"particles", &Alive::particles},   {"gems_out", &Alive::gemsOut},
        {"rings_out", &Alive::ringsOut},    {"gems_made", &Alive::gemsMade},
        {"resident_mb", &Alive::residentMb}};
    for (const auto& [name, field] : counts) {
      state.counters[std::string(name) + "_start"] = early.*field;
      state.counters[std::string(name) + "_late"] = end.*field;
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MillionFrameRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
