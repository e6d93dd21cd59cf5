// Frame cost of the renderer at 320 x 180 and 1280 x 720 offscreen GL: a corridor
// of 150 meshes with 200 particles under a canvas of 30 UI elements, against an
// empty clear-and-present frame measured in the same run, plus peak resident memory;
// and the same frame at a phone's and a desktop's shape with the game's bloom on
// and off, which bench/peer/run sets beside the same scene drawn by Godot 3
// (--export-peer-scene writes the scene out for it). Relies on the window
// backend (SDL offscreen driver, or the one SDL_VIDEODRIVER names), the UI
// module, the game's bloom and the source content's shaders, textures and font.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "bench/peer/SceneExport.h"
#include "effects/BloomEffect.h"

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
#include "engine/render/Texture.h"
#include "engine/render/WindowBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UI.h"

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
// `glowingRings`: the rings are lit and marked to glow, as the game's rings and gems are,
// rather than added onto what is behind them, so a bloom has something to spread.
void BuildCorridor(Scene& scene, bool glowingRings = false) {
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
  auto glow = std::make_shared<Material>(
      glowingRings ? shader : Resources::Load<Shader>("Shaders/Additive"));
  glow->SetColor(Color(1.0f, 0.8f, 0.2f));
  if (glowingRings) {
    glow->SetColor("_EmissionColor", Color(0.5f, 0.4f, 0.1f));
    glow->SetFloat("_Glow", 1.0f);
  }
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

// A UI element under `parent`: anchored at a point of it (0..1, top left first) with a size.
GameObject& AddElement(Scene& scene, Transform& parent, const char* name, glm::vec2 anchor,
                       glm::vec2 size) {
  GameObject& go = scene.CreateObject(name);
  go.transform().SetParent(&parent, false);
  RectTransform& rt = go.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = anchor;
  rt.sizeDelta = size;
  return go;
}

Image& AddImage(Scene& scene, Transform& parent, const char* sprite, glm::vec2 anchor,
                glm::vec2 size) {
  Image& image = AddElement(scene, parent, sprite, anchor, size).AddComponent<Image>();
  image.sprite = Resources::Load<Texture>(std::string("Textures/UI/") + sprite);
  return image;
}

template <typename T = Text>
T& AddLabel(Scene& scene, Transform& parent, const char* text, glm::vec2 anchor, glm::vec2 size,
            int fontSize) {
  T& label = AddElement(scene, parent, "Label", anchor, size).template AddComponent<T>();
  label.text = text;
  label.fontSize = fontSize;
  label.alignment = TextAnchor::MiddleCenter;
  return label;
}

// A button: a sliced plate with a label on it.
void AddButton(Scene& scene, Transform& parent, const char* sprite, const char* text,
               glm::vec2 anchor) {
  Image& plate = AddImage(scene, parent, sprite, anchor, {420, 120});
  plate.type = ImageType::Sliced;
  plate.border = glm::vec4(40.0f);
  plate.gameObject().AddComponent<Button>();
  AddLabel(scene, plate.transform(), text, {0.5f, 0.5f}, {400, 100}, 48);
}

// The game's screens in miniature, 30 graphics: a score panel, buttons, round
// icon buttons, a countdown ring, a row of stars, labels in Latin and Chinese.
void BuildCanvas(Scene& scene) {
  Transform& root = scene.CreateObject("Canvas").transform();
  root.gameObject().AddComponent<Canvas>();
  // Top bar: a strip, a gem and its count (3).
  Image& bar = AddImage(scene, root, "Pill", {0.85f, 0.05f}, {420, 90});
  bar.type = ImageType::Sliced;
  bar.border = glm::vec4(40.0f);
  AddImage(scene, root, "Gem", {0.95f, 0.05f}, {80, 80}).preserveAspect = true;
  AddLabel(scene, root, "20", {0.88f, 0.05f}, {160, 80}, 60);
  // Title (1).
  AddLabel(scene, root, "AEROLUNE", {0.5f, 0.18f}, {1200, 200}, 160);
  // Score panel: plate, rich label, number (3).
  Image& panel = AddImage(scene, root, "Panel", {0.5f, 0.42f}, {700, 260});
  panel.type = ImageType::Sliced;
  panel.border = glm::vec4(48.0f);
  AddLabel<RichText>(scene, panel.transform(), "<color=#FFC040>最高分</color> <size=40>best</size>",
                     {0.5f, 0.2f}, {600, 80}, 48);
  AddLabel(scene, panel.transform(), "1234", {0.5f, 0.65f}, {600, 140}, 120);
  // Two buttons with labels (4).
  AddButton(scene, root, "ButtonAmber", "观看视频", {0.3f, 0.7f});
  AddButton(scene, root, "ButtonMint", "Play again", {0.7f, 0.7f});
  // Round buttons with icons (6).
  const char* rounds[] = {"RoundSky", "RoundAmber", "RoundMint"};
  const char* icons[] = {"Leaderboard", "Customize", "SoundOn"};
  for (int i = 0; i < 3; ++i) {
    Image& plate = AddImage(scene, root, rounds[i], {0.72f + 0.1f * i, 0.9f}, {150, 150});
    AddImage(scene, plate.transform(), icons[i], {0.5f, 0.5f}, {90, 90}).preserveAspect = true;
  }
  // A countdown ring and its number (2).
  Image& ring = AddImage(scene, root, "ReviveRing", {0.12f, 0.45f}, {220, 220});
  ring.type = ImageType::Filled;
  ring.fillAmount = 0.65f;
  AddLabel(scene, ring.transform(), "3", {0.5f, 0.5f}, {200, 200}, 100);
  // A row of stars (5).
  for (int i = 0; i < 5; ++i) AddImage(scene, root, "Star", {0.36f + 0.07f * i, 0.55f}, {90, 90});
  // A tap hint on a pill (2).
  AddImage(scene, root, "Pill", {0.5f, 0.88f}, {500, 90}).color = Color(1, 1, 1, 0.5f);
  AddLabel(scene, root, "点击开始", {0.5f, 0.88f}, {480, 80}, 64);
  // Small icons (3).
  AddImage(scene, root, "Check", {0.05f, 0.9f}, {70, 70});
  AddImage(scene, root, "Cross", {0.1f, 0.9f}, {70, 70});
  AddImage(scene, root, "Video", {0.15f, 0.9f}, {90, 70});
  // A plain colour underline (1).
  AddElement(scene, root, "Underline", {0.5f, 0.3f}, {400, 12}).AddComponent<Image>().color =
      Color(1.0f, 0.75f, 0.2f);
}

struct Bench {
  std::unique_ptr<Scene> scene = std::make_unique<Scene>();
  std::unique_ptr<WindowBackend> backend;
  // The scene whose canvases the backend's UI hook draws: the one being timed.
  std::shared_ptr<Scene*> uiScene;
};

std::unique_ptr<Bench> Open(int width = 1280, int height = 720) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Settings::Instance().Set("render.vsync", "false");
  Time::Reset();
  RegisterRenderComponents();
  RegisterRenderLoaders();
  RegisterUIComponents();
  RegisterUILoaders();
  auto b = std::make_unique<Bench>();
  b->uiScene = std::make_shared<Scene*>(nullptr);
  WindowCallbacks callbacks;
  // The game's UI draw path: every canvas of the scene laid out and drawn over the cameras.
  callbacks.buildUI = [slot = b->uiScene](UIDrawList& list) {
    if (*slot) Canvas::BuildFrame(**slot, list.screenWidth, list.screenHeight, list);
  };
  b->backend = WindowBackend::Create({width, height, false}, std::move(callbacks));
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
  *b.uiScene = b.scene.get();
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
  auto empty = Open(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!empty->backend) {
    state.SkipWithError("no GL context");
    return;
  }
  AddCamera(*empty->scene);
  TimeFrames(*empty, 10);  // warm up: shaders compile, buffers fill
  auto full = std::make_unique<Bench>();
  full->backend = std::move(empty->backend);
  full->uiScene = empty->uiScene;
  AddCamera(*full->scene);
  BuildCorridor(*full->scene);
  BuildCanvas(*full->scene);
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
  size_t uiGraphics = 0;
  for (Canvas* c : Canvas::ActiveCanvases(*full->scene)) uiGraphics += c->graphics().size();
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
  state.counters["ui_graphics"] = static_cast<double>(uiGraphics);
  state.counters["peak_rss_mb"] = PeakResidentMegabytes();
  full->scene.reset();
  empty->scene.reset();
}
// The smallest window shows the cost that does not scale with pixels.
BENCHMARK(BM_CorridorFrameVersusEmptyFrame)
    ->Args({320, 180})
    ->Args({1280, 720})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The bloom the game's main camera carries (content/Scenes/Main.json), at the strength its
// combine adds the glow with.
bench::PeerGlow GameBloom(bool enabled) {
  return {enabled, 5, 0.45f, 0.6f};
}

void AddBloom(Scene& scene, const bench::PeerGlow& glow) {
  auto& bloom = Camera::main(scene)->gameObject().AddComponent<aerolune::BloomEffect>();
  bloom.iterations = glow.levels;
  bloom.threshold = glow.threshold;
}

// The frame the peer comparison times: the corridor with glowing rings and the canvas, at
// width x height, with the game's bloom when the third argument is 1.
std::unique_ptr<Bench> OpenShape(int width, int height, bool glow) {
  auto b = Open(width, height);
  if (!b->backend) return b;
  AddCamera(*b->scene);
  BuildCorridor(*b->scene, true);
  BuildCanvas(*b->scene);
  if (glow) AddBloom(*b->scene, GameBloom(true));
  return b;
}

void BM_CorridorFrameAtShape(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  auto b = OpenShape(width, height, state.range(2) != 0);
  if (!b->backend) {
    state.SkipWithError("no GL context");
    return;
  }
  TimeFrames(*b, 10);  // warm up: shaders compile, buffers and the bloom's levels fill
  FrameTimes t;
  int rounds = 0;
  for (auto _ : state) {
    t += TimeFrames(*b, 20);
    ++rounds;
  }
  state.counters["frame_wall_ms"] = t.wall / rounds * 1e3;
  state.counters["frame_cpu_ms"] = t.cpu / rounds * 1e3;
  state.counters["draw_calls"] = b->backend->stats().drawCalls;
  b->scene.reset();
}
BENCHMARK(BM_CorridorFrameAtShape)
    ->ArgNames({"width", "height", "glow"})
    ->ArgsProduct({{1280}, {720}, {0, 1}})
    ->ArgsProduct({{390}, {844}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// --export-peer-scene DIR WIDTHxHEIGHT GLOW: the shape benchmark's scene, one frame drawn so
// its particles are out, written to DIR for bench/peer/godot with a picture of that frame.
int ExportPeerScene(int argc, char** argv) {
  int width = 0, height = 0;
  if (argc != 5 || std::sscanf(argv[3], "%dx%d", &width, &height) != 2 || width <= 0 ||
      height <= 0) {
    std::fprintf(stderr, "usage: %s --export-peer-scene DIR WIDTHxHEIGHT 0|1\n", argv[0]);
    return 2;
  }
  const bool glow = std::strcmp(argv[4], "1") == 0;
  auto b = OpenShape(width, height, glow);
  if (!b->backend) {
    std::fprintf(stderr, "no GL context\n");
    return 1;
  }
  TimeFrames(*b, 1);
  try {
    bench::ExportPeerScene(*b->scene, width, height, GameBloom(glow), argv[2]);
    // Our picture beside the data, to hold the peer's against.
    b->backend->SaveScreenshot(std::string(argv[2]) + "/aerolune.png");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  b->scene.reset();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--export-peer-scene") == 0)
    return ExportPeerScene(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
