// Frame cost of the renderer at 1280 x 720 offscreen GL: a corridor of 150
// meshes with 200 particles under a canvas of 30 UI elements, against an empty
// clear-and-present frame measured in the same run, plus peak resident memory.
// Relies on the window backend (SDL offscreen driver), the UI module and the
// source content's shaders, textures and font.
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

std::unique_ptr<Bench> Open() {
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
  auto empty = Open();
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
BENCHMARK(BM_CorridorFrameVersusEmptyFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
