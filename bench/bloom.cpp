// Cost of the bloom on a rendered run frame in offscreen GL, on a landscape
// screen (1280 x 720) and a phone held upright (390 x 844): the main scene a
// second into a run, drawn again and again with the main camera's bloom off, on,
// and on with one level only, alternating in the same run so all see the same
// machine load. Relies on the game's components, the source content and the
// window backend (SDL offscreen driver).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "app/Registration.h"
#include "effects/BloomEffect.h"
#include "engine/audio/Audio.h"
#include "engine/content/ObjectLoader.h"
#include "engine/content/Prefab.h"
#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Render.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WindowBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "game/GameManager.h"

namespace {

using namespace engine;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

struct RunFrame {
  std::unique_ptr<Scene> scene;
  std::unique_ptr<WindowBackend> backend;
  aerolune::BloomEffect* bloom = nullptr;
};

// The game as the app starts it, without the app: settings, components, the
// main scene, then a run started and flown for a second.
std::unique_ptr<RunFrame> OpenRunFrame(int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Settings& settings = Settings::Instance();
  settings.LoadFolder((std::filesystem::path(Resources::Root()) / "Settings").string());
  settings.Set("render.vsync", "false");
  aerolune::RegisterEverything();
  Time::Reset();
  Audio::Open(true);
  Preferences::SetInstance(Preferences::OpenInMemory());

  auto run = std::make_unique<RunFrame>();
  run->scene = std::make_unique<Scene>();
  Scene* scene = run->scene.get();
  WindowCallbacks callbacks;
  callbacks.buildUI = [scene, width, height](UIDrawList& list) {
    Canvas::BuildFrame(*scene, width, height, list);
  };
  run->backend = WindowBackend::Create({width, height, false}, std::move(callbacks));
  if (!run->backend) return run;
  Input::SetScreenSize(width, height);
  PhysicsWorld::Attach(*scene);
  SceneFile file = LoadScene(*scene, "Scenes/Main", false);
  RenderSettings::Instance().Load(file.renderSettings, "content/Scenes/Main.json");
  scene->Spawn(file.roots);
  for (int i = 0; i < 2; ++i) scene->Frame(1.0f / 60.0f);
  aerolune::GameManager::instance->StartGame();
  for (int i = 0; i < 60; ++i) {
    scene->Frame(1.0f / 60.0f);
    run->backend->Render(*scene);
  }
  if (Camera* cam = Camera::main(*scene))
    run->bloom = cam->gameObject().GetComponent<aerolune::BloomEffect>();
  return run;
}

struct FrameTimes {
  double cpu = 0, wall = 0;
};

// The same frame drawn `frames` times; seconds per frame.
FrameTimes TimeRenders(RunFrame& run, int frames) {
  const double cpu0 = ThreadCpuSeconds();
  const auto wall0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) run.backend->Render(*run.scene);
  return {(ThreadCpuSeconds() - cpu0) / frames,
          std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count() / frames};
}

void BM_RunFrameBloomVersusNoBloom(benchmark::State& state) {
  auto run = OpenRunFrame(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!run->backend) {
    state.SkipWithError("no GL context");
    return;
  }
  if (!run->bloom) {
    state.SkipWithError("the main camera has no bloom");
    return;
  }
  // Besides the scene's own levels, the bloom with one level only: the prefilter and the
  // combine that any glow needs, which shows how much of the cost the level chain is.
  const int levels = run->bloom->iterations;
  double onWall = 0, offWall = 0, oneWall = 0, onCpu = 0, offCpu = 0;
  int rounds = 0;
  for (auto _ : state) {
    run->bloom->SetEnabled(false);
    TimeRenders(*run, 3);  // the pipeline settles after the switch
    const FrameTimes off = TimeRenders(*run, 20);
    run->bloom->SetEnabled(true);
    TimeRenders(*run, 3);
    const FrameTimes on = TimeRenders(*run, 20);
    run->bloom->iterations = 1;
    TimeRenders(*run, 3);
    const FrameTimes one = TimeRenders(*run, 20);
    run->bloom->iterations = levels;
    offWall += off.wall, offCpu += off.cpu, onWall += on.wall, onCpu += on.cpu;
    oneWall += one.wall;
    ++rounds;
  }
  state.counters["off_wall_ms"] = offWall / rounds * 1e3;
  state.counters["bloom_wall_ms"] = onWall / rounds * 1e3;
  state.counters["wall_ratio"] = onWall / offWall;
  state.counters["one_level_wall_ratio"] = oneWall / offWall;
  state.counters["off_cpu_ms"] = offCpu / rounds * 1e3;
  state.counters["bloom_cpu_ms"] = onCpu / rounds * 1e3;
  state.counters["cpu_ratio"] = onCpu / offCpu;
  state.counters["iterations_setting"] = levels;
  run->scene.reset();
  run->backend.reset();
}
BENCHMARK(BM_RunFrameBloomVersusNoBloom)
    ->ArgNames({"width", "height"})
    ->Args({1280, 720})
    ->Args({390, 844})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
