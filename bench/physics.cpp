// Cost of one physics step in the corridor, with and without bouncing debris.
// Relies on Google Benchmark and engine/physics.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::GameObject;

constexpr int kColumns = 70;
constexpr float kStep = 1.0f / 60.0f;

// Sits on the rings and on the sphere; the total shows that the run really met its triggers.
struct Counter : engine::Behaviour {
  int contacts = 0;
  void OnTriggerEnter(engine::Collider&) override { ++contacts; }
};

// Floor and ceiling one unit wide per column, 6 apart; rings every 20 columns.
struct Corridor {
  // The scene owns the objects that heli and debris point to, so those pointers hold only while
  // the scene lives and nothing destroys the objects.
  engine::Scene scene;
  engine::PhysicsWorld* world = nullptr;
  GameObject* heli = nullptr;
  std::vector<GameObject*> debris;
  std::shared_ptr<engine::PhysicMaterial> bouncy = std::make_shared<engine::PhysicMaterial>();
  // The fixed seed gives each new corridor the same sequence of throws, which keeps runs
  // comparable.
  engine::Random random{7};

  Corridor() {
    engine::Time::Reset();
    world = &engine::PhysicsWorld::Attach(scene);
    bouncy->bounciness = 0.9f;
    for (int i = 0; i < kColumns; ++i) {
      // Boxes one unit high centred at -0.5 and 6.5 put the inner faces at y = 0 and y = 6, the
      // limits NeedsRelaunch tests.
      for (float y : {-0.5f, 6.5f}) {
        GameObject& wall = scene.CreateObject("Wall");
        wall.transform().SetPosition({float(i) + 0.5f, y, 0.0f});
        auto& box = wall.AddComponent<engine::BoxCollider>();
        box.size = {1.0f, 1.0f, 4.0f};
        box.material = bouncy;
      }
    }
    for (int r = 0; r < 3; ++r) {
      GameObject& ring = scene.CreateObject("Ring");
      // Rings stand at x = 15, 35 and 55, at the height the sphere flies. The radii add up to 1.2,
      // so at 0.15 a step the sphere overlaps each for about 16 steps and cannot jump over one.
      ring.transform().SetPosition({15.0f + 20.0f * float(r), 3.0f, 0.0f});
      auto& trigger = ring.AddComponent<engine::SphereCollider>();
      trigger.radius = 0.8f;
      trigger.isTrigger = true;
      ring.AddComponent<Counter>();
    }
    heli = &scene.CreateObject("Heli");
    heli->AddComponent<engine::SphereCollider>().radius = 0.4f;
    // Kinematic, because Fly sets the position itself.
    heli->AddComponent<engine::Rigidbody>().isKinematic = true;
    heli->AddComponent<Counter>();
  }

  void AddDebris(int count) {
    for (int i = 0; i < count; ++i) {
      GameObject& piece = scene.CreateObject("Debris");
      auto& box = piece.AddComponent<engine::BoxCollider>();
      box.size = glm::vec3(0.4f);
      box.material = bouncy;
      piece.AddComponent<engine::Rigidbody>().mass = 0.2f;
      debris.push_back(&piece);
      // Launch looks up the Rigidbody, so it has to come after the component is added.
      Launch(piece);
    }
  }

  // Position, velocity and spin are all chosen within the z = 0 plane, and the height range keeps
  // a new piece clear of floor and ceiling. Velocities are overwritten, so nothing is left from
  // the previous flight.
  void Launch(GameObject& piece) {
    piece.transform().SetPosition({random.Range(10.0f, 60.0f), random.Range(1.0f, 5.0f), 0.0f});
    piece.transform().SetRotation(glm::quat(1, 0, 0, 0));
    auto* body = piece.GetComponent<engine::Rigidbody>();
    body->SetVelocity({random.Range(-4.0f, 4.0f), random.Range(-6.0f, 6.0f), 0.0f});
    body->SetAngularVelocity({0.0f, 0.0f, random.Range(-3.0f, 3.0f)});
  }

  // The sphere flies along the corridor and starts over at the end.
  void Fly(float& x) {
    // At 60 steps a second this is 9 units a second; a lap from 1 to 69 takes about 450 steps.
    x += 0.15f;
    if (x > float(kColumns) - 1.0f) x = 1.0f;
    heli->transform().SetPosition({x, 3.0f, 0.0f});
  }

  // Debris that got out, or came to rest, is thrown again, so every step has
  // the same kind of work.
  bool NeedsRelaunch(const GameObject& piece) const {
    const glm::vec3 p = piece.transform().position();
    const glm::vec3 v = piece.GetComponent<engine::Rigidbody>()->velocity();
    // The last test compares squared speed, so a piece counts as resting below about 0.7 units a
    // second.
    return p.x < 1.0f || p.x > float(kColumns) - 1.0f || p.y < 0.0f || p.y > 6.0f ||
           std::abs(p.z) > 1.5f || glm::dot(v, v) < 0.5f;
  }
};

void RunCorridor(benchmark::State& state, int debrisCount) {
  Corridor corridor;
  corridor.AddDebris(debrisCount);
  float x = 1.0f;
  // Two simulated seconds before timing starts, so the debris is already in motion among the
  // walls. The sphere reaches x = 19, past the first ring, and those contacts are in the reported
  // total.
  for (int i = 0; i < 120; ++i) {
    corridor.Fly(x);
    corridor.world->Step(kStep);
  }
  int frame = 0;
  for (auto _ : state) {
    corridor.Fly(x);
    corridor.world->Step(kStep);
    // Checked once per 30 steps, with the clock stopped, to keep the cost of relaunching and of
    // pausing out of most steps. Without debris the clock is never paused.
    if (debrisCount > 0 && ++frame % 30 == 0) {
      state.PauseTiming();
      for (GameObject* piece : corridor.debris)
        if (corridor.NeedsRelaunch(*piece)) corridor.Launch(*piece);
      state.ResumeTiming();
    }
  }
  // Grows with the number of iterations, so it is a sign of activity and not a rate.
  int contacts = 0;
  for (auto* c : corridor.scene.FindObjectsOfType<Counter>()) contacts += c->contacts;
  state.counters["contacts"] = contacts;
}

void BM_CorridorStep(benchmark::State& state) {
  RunCorridor(state, 0);
}
void BM_CorridorStepWithDebris(benchmark::State& state) {
  RunCorridor(state, 12);
}

// Each repetition builds its own corridor; only the aggregates over the nine are reported.
BENCHMARK(BM_CorridorStep)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CorridorStepWithDebris)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
