// Frame cost of the renderer at 1280 x 720 offscreen GL: a corridor of 150
// meshes with 200 particles against an empty clear-and-present frame measured
// in the same run, plus peak resident memory. Relies on the window backend
// (SDL offscreen driver) and the source content's shaders.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <memory>

#include "engine/content/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Render.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/WindowBackend.h"

namespace {

using namespace engine;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

double PeakResidentMegabytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void AddCamera(Scene& scene) {
  GameObject& go = scene.CreateObject("Camera");
  go.SetTag("MainCamera");
  go.transform().SetPosition({0, 0, -12});
  go.AddComponent<Camera>().backgroundColor = Color(0.05f, 0.1f, 0.2f);
}

// The game's look: columns of light and dark green above and below the path, rings, a light.
void BuildCorridor(Scene& scene) {
  scene.CreateObject("Light").AddComponent<Light>().transform().SetEulerAngles({40, 30, 0});
  RenderSettings& rs = RenderSettings::Instance();
  rs.fog = true;
  rs.fogColor = Color(0.05f, 0.1f, 0.2f);
  rs.fogStart = 10.0f;
  rs.fogEnd = 60.0f;
  auto shader = Resources::Load<Shader>("Shaders/Standard");
  auto light = std::make_shared<Material>(shader);
  light->SetColor(Color(0.4f, 0.8f, 0.3f));
  auto dark = std::make_shared<Material>(shader);
  dark->SetColor(Color(0.1f, 0.4f, 0.1f));
  auto glow = std::make_shared<Material>(Resources::Load<Shader>("Shaders/Additive"));
  glow->SetColor(Color(1.0f, 0.8f, 0.2f));
  auto cube = Resources::Load<Mesh>("Builtin/Cube");
  auto torus = Resources::Load<Mesh>("Builtin/Torus");
  for (int i = 0; i < 150; ++i) {
    GameObject& go = scene.CreateObject("Piece");
    const bool ring = i % 15 == 14;
    const float x = -20.0f + (i / 2) * 0.55f;
    const float y = ring ? 0.0f : (i % 2 ? 4.0f : -4.0f) + std::sin(i * 0.3f);
    go.transform().SetPosition({x, y, 0.0f});
    go.transform().SetLocalScale(ring ? glm::vec3(2.0f) : glm::vec3(0.5f, 4.0f, 2.0f));
    go.AddComponent<MeshFilter>().mesh = ring ? torus : cube;
    go.AddComponent<MeshRenderer>().materials = {ring ? glow : (i % 4 < 2 ? light : dark)};
  }
  GameObject& fx = scene.CreateObject("Sparks");
  ParticleSystem& ps = fx.AddComponent<ParticleSystem>();
  ps.maxParticles = 200;
  ps.emissionRate = 0.0f;
  ps.bursts = {{0.0f, 200}};
  ps.startLifetime = 1000.0f;
  ps.startSpeed = 0.5f;
  ps.startSize = 0.3f;
  ps.shape = {ParticleShapeType::Sphere, 3.0f, 0.0f, nullptr};
}

struct Bench {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  std::unique_ptr<WindowBackend> backend;
};

std::unique_ptr<Bench> Open() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Settings::Instance().Set("render.vsync", "false");
  Time::Reset();
  RegisterRenderComponents();
  RegisterRenderLoaders();
  auto b = std::make_unique<Bench>();
  WindowCallbacks callbacks;
  // UI elements (canvas, text) join the frame here once the UI module draws them.
  callbacks.buildUI = [](UIDrawList&) {};
  b->backend = WindowBackend::Create({1280, 720, false}, std::move(callbacks));
  return b;
}

struct FrameTimes {
  double cpu = 0, wall = 0, submit = 0;
  FrameTimes& operator+=(const FrameTimes& o) {
    cpu += o.cpu, wall += o.wall, submit += o.submit;
    return *this;
  }
};

// Per frame over `frames` frames: main-thread CPU seconds, wall seconds, and the
// seconds spent updating, building and submitting (the frame without presenting it,
// which on a software GL waits for the rasteriser threads).
FrameTimes TimeFrames(Bench& b, int frames) {
  FrameTimes t;
  const double cpu0 = ThreadCpuSeconds();
  const auto wall0 = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    const auto f0 = std::chrono::steady_clock::now();
    b.scene->Frame(1.0f / 60.0f);
    t.submit += std::chrono::duration<double>(std::chrono::steady_clock::now() - f0).count();
    b.backend->Render(*b.scene);
    t.submit += b.backend->stats().submitSeconds;
  }
  t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count() / frames;
  t.cpu = (ThreadCpuSeconds() - cpu0) / frames;
  t.submit /= frames;
  return t;
}

void BM_CorridorFrameVersusEmptyFrame(benchmark::State& state) {
  auto empty = Open();
  if (!empty->backend) {
    state.SkipWithError("no GL context");
    return;
  }
  AddCamera(*empty->scene);
  TimeFrames(*empty, 10);  // warm up: shaders compile, buffers fill
  auto full = std::make_unique<Bench>();
  full->backend = std::move(empty->backend);
  AddCamera(*full->scene);
  BuildCorridor(*full->scene);
  TimeFrames(*full, 10);
  FrameTimes emptyT, fullT;
  int rounds = 0;
  for (auto _ : state) {
    // Alternate, so both see the same machine load.
    empty->backend = std::move(full->backend);
    emptyT += TimeFrames(*empty, 20);
    full->backend = std::move(empty->backend);
    fullT += TimeFrames(*full, 20);
    ++rounds;
  }
  const RenderStats& s = full->backend->stats();
  state.counters["empty_cpu_ms"] = emptyT.cpu / rounds * 1e3;
  state.counters["frame_cpu_ms"] = fullT.cpu / rounds * 1e3;
  state.counters["cpu_ratio"] = fullT.cpu / emptyT.cpu;
  state.counters["empty_submit_ms"] = emptyT.submit / rounds * 1e3;
  state.counters["frame_submit_ms"] = fullT.submit / rounds * 1e3;
  state.counters["submit_ratio"] = fullT.submit / emptyT.submit;
  state.counters["empty_wall_ms"] = emptyT.wall / rounds * 1e3;
  state.counters["frame_wall_ms"] = fullT.wall / rounds * 1e3;
  state.counters["wall_ratio"] = fullT.wall / emptyT.wall;
  state.counters["meshes_drawn"] = s.meshesDrawn;
  state.counters["particles_drawn"] = s.particlesDrawn;
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["peak_rss_mb"] = PeakResidentMegabytes();
  full->scene.reset();
  empty->scene.reset();
}
BENCHMARK(BM_CorridorFrameVersusEmptyFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
