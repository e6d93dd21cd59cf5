// Frame-loop and instantiation costs of the engine core.
// Relies on Google Benchmark and a live scene stepped at a fixed dt.
#include <benchmark/benchmark.h>

#include "engine/content/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace {

using engine::Routine;
using engine::Scene;

struct Spinner : engine::Behaviour {
  float angle = 0;
  void Update() override { angle += engine::Time::deltaTime(); }
  static void Describe(engine::Fields<Spinner>& f) { f.value("angle", &Spinner::angle); }
};

struct Waiter : engine::Behaviour {
  int ticks = 0;
  Routine Loop() {
    for (;;) {
      co_await engine::Wait(1000.0f);
      ++ticks;
    }
  }
  void Start() override { StartRoutine(Loop()); }
};

struct Tagged : engine::Behaviour {
  engine::Ref<engine::GameObject> other;
  int value = 3;
  static void Describe(engine::Fields<Tagged>& f) {
    f.ref("other", &Tagged::other).value("value", &Tagged::value);
  }
};

// 1,000 objects, each with one updating component and one waiting routine.
void BM_FramePerComponent(benchmark::State& state) {
  engine::Time::Reset();
  Scene scene;
  const int objects = 1000;
  for (int i = 0; i < objects; ++i) {
    auto& go = scene.CreateObject("o");
    go.AddComponent<Spinner>();
    go.AddComponent<Waiter>();
  }
  scene.Frame(1.0f / 60);
  for (auto _ : state) scene.Frame(1.0f / 60);
  // Seconds per component per frame (shown with an SI prefix, "n" for ns).
  state.counters["per_component"] = benchmark::Counter(
      objects * 2.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramePerComponent);

// A 10-object template with 3 components each, instantiated and destroyed.
void BM_InstantiateDestroy(benchmark::State& state) {
  engine::RegisterComponent<Spinner>("Spinner");
  engine::RegisterComponent<Tagged>("Tagged");
  engine::RegisterComponent<Waiter>("Waiter");
  engine::Time::Reset();
  Scene templates(Scene::Kind::Template);
  auto& root = templates.CreateDetached("root");
  engine::GameObject* previous = &root;
  for (int i = 0; i < 10; ++i) {
    auto& go = i == 0 ? root : templates.CreateDetached("child", &previous->transform());
    go.AddComponent<Spinner>();
    go.AddComponent<Tagged>().other = engine::Ref<engine::GameObject>(root);
    go.AddComponent<Waiter>();
    previous = &go;
  }
  Scene scene;
  for (auto _ : state) {
    auto& copy = scene.Instantiate(root);
    scene.Destroy(copy);
    scene.FlushDestroys();
  }
}
BENCHMARK(BM_InstantiateDestroy);

}  // namespace

BENCHMARK_MAIN();
