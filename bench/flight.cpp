// Headless steady flight with the real scene: the cost of a whole frame (all
// components and physics), the heap allocations per frame, and the peak
// resident memory over ten minutes of play. Relies on GameSession and an
// autopilot that keeps the helicopter in the middle of the corridor.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

#include "app/GameSession.h"
#include "engine/platform/Log.h"
#include "game/GameManager.h"
#include "game/InputManager.h"
#include "game/PlayerController.h"
#include "game/StageManager.h"

namespace {

std::atomic<long> g_allocations{0};

}  // namespace

// Every heap allocation of the process is counted, so a frame's count is exact.
// (The pair replaces the global operators, so g++'s pairing check does not apply.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
  ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using aerolune::GameManager;

bool Hold(const aerolune::StageManager& sm, const aerolune::PlayerController& p) {
  const glm::vec3 pos = p.transform().position();
  const int ahead = static_cast<int>(std::ceil(pos.x)) + 3;
  for (const auto& piece : sm.pieces)
    if (piece && static_cast<int>(std::lround(piece->transform().position().x)) == ahead)
      return pos.y + p.yVel() * 8.0f < piece->transform().position().y;
  return false;
}

struct Flight {
  aerolune::GameSession session;
  explicit Flight(const std::string& dataDir) {
    engine::Log::SetStderr(false);
    aerolune::Options o;
    o.headless = true;
    o.seed = 3;
    o.dataDir = dataDir;
    if (session.Start(o) != 0) std::abort();
    session.Frame(1.0f / 60, false);
    GameManager::instance->StartGame();
  }
  // One frame with the autopilot's hand on the screen; false once it crashed.
  bool Step() {
    GameManager& gm = *GameManager::instance;
    auto* p = gm.playerController.Get();
    if (!p || p->playerState != aerolune::PlayerState::Playing) return false;
    if (Hold(*gm.stageManager, *p)) aerolune::InputManager::RaiseOnClick();
    session.Frame(1.0f / 60, false);
    return true;
  }
};

std::string TempDir() {
  auto dir = std::filesystem::temp_directory_path() / "aerolune-bench-flight";
  std::filesystem::remove_all(dir);
  return dir.string();
}

void BM_SteadyFlightFrame(benchmark::State& state) {
  Flight flight(TempDir());
  // Past the start-up stretch and the first rings and gems, whose first passes fill
  // the pools that later frames reuse.
  for (int i = 0; i < 600; ++i) flight.Step();
  std::vector<double> frameNs;
  frameNs.reserve(static_cast<size_t>(state.max_iterations));  // so its own growth is not counted
  long quietFrames = 0, quietFramesAllocating = 0;
  for (auto _ : state) {
    GameManager& gm = *GameManager::instance;
    const int columnsBefore = gm.stageManager->currentX;
    const long allocBefore = g_allocations.load();
    const auto t0 = std::chrono::steady_clock::now();
    const bool flying = flight.Step();
    const auto t1 = std::chrono::steady_clock::now();
    if (!flying) {
      state.SkipWithError("the autopilot crashed");
      break;
    }
    frameNs.push_back(std::chrono::duration<double, std::nano>(t1 - t0).count());
    if (gm.stageManager->currentX == columnsBefore) {
      ++quietFrames;
      if (g_allocations.load() != allocBefore) ++quietFramesAllocating;
    }
  }
  if (frameNs.empty()) return;
  std::sort(frameNs.begin(), frameNs.end());
  state.counters["median_us"] = frameNs[frameNs.size() / 2] / 1000.0;
  state.counters["p99_us"] = frameNs[frameNs.size() * 99 / 100] / 1000.0;
  state.counters["quiet_frames"] = static_cast<double>(quietFrames);
  state.counters["quiet_frames_allocating"] = static_cast<double>(quietFramesAllocating);
}
BENCHMARK(BM_SteadyFlightFrame)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// Ten minutes of play at 60 frames per second; the helicopter is respawned
// when the autopilot crashes, so the corridor keeps being built. The peak is
// the process's high-water mark: run it on its own
// (--benchmark_filter=TenMinutes) so the other benchmark's session is not in it.
void BM_TenMinutesPeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    Flight flight(TempDir());
    for (int frame = 0; frame < 10 * 60 * 60; ++frame)
      if (!flight.Step()) {
        GameManager::instance->RestartGame();
        GameManager::instance->StartGame();
      }
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_TenMinutesPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
