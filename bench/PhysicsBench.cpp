// A wall shatters: 200 dynamic convex shards (thin prisms as the Voronoi cells
// give them) burst forward and fall onto the floor while the character runs
// past them. Measures the cost of one fixed step (physics sync, step and
// notifications) over the first 100 steps after the break, when all shards move.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr float H = 0.02f;
constexpr int SHARDS = 200;
constexpr int STEPS_PER_RUN = 100;

// A prism of a random convex hexagon about the origin, thickness along z.
MeshData Shard(float radius, float thickness) {
  MeshData m;
  const int n = 6;
  for (float z : {-thickness * 0.5f, thickness * 0.5f})
    for (int i = 0; i < n; ++i) {
      float a = 6.2831855f * (static_cast<float>(i) + Random::Between(-0.3f, 0.3f)) / n;
      float r = radius * Random::Between(0.6f, 1.f);
      m.Positions.push_back({r * std::cos(a), r * std::sin(a), z});
    }
  for (int i = 1; i + 1 < n; ++i) {
    for (uint32_t k : {0u, static_cast<uint32_t>(i + 1), static_cast<uint32_t>(i)}) m.Indices.push_back(k);
    for (uint32_t k : {0u, static_cast<uint32_t>(i), static_cast<uint32_t>(i + 1)}) m.Indices.push_back(k + n);
  }
  for (int i = 0; i < n; ++i) {
    uint32_t a = i, b = (i + 1) % n;
    for (uint32_t k : {a, b, b + n, a, b + n, a + n}) m.Indices.push_back(k);
  }
  return m;
}

struct Scenario {
  std::unique_ptr<Engine> engine;
  PhysicsBody* runner = nullptr;

  explicit Scenario(bool shardsCollideWithEachOther) {
    engine = std::make_unique<Engine>(EngineSettings{H, 8, 1.f / 3.f, 1});
    Random::Seed(11);
    engine->Scenes().Register("Bench", [](Scene&) {});
    engine->Scenes().LoadNow("Bench");
    auto& world = engine->AddSystem<PhysicsWorld>();
    Layers::Define(8, "WallPart");
    world.SetLayersPassThrough("WallPart", "WallPart", !shardsCollideWithEachOther);
    Scene& s = *engine->Scenes().ActiveScene();

    SceneObject& floor = s.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 50});
    floor.Add<BoxCollider>().SetSize({8, 1, 120});

    SceneObject& player = s.CreateObject("Player");
    player.SetTag("Player");
    player.GetTransform().SetPosition({1.5f, 0.5f, 0});
    runner = &player.Add<PhysicsBody>();
    runner->SetLockedAxes(kLockTurn);
    runner->SetContinuousDetection(true);
    player.Add<BoxCollider>().SetSize({0.6f, 1.f, 0.6f});

    // The broken wall: a 4 × 5 grid of cells at z = 10, 20 × 10 shards.
    for (int i = 0; i < SHARDS; ++i) {
      SceneObject& shard = s.CreateObject("Shard");
      shard.SetLayer(8);
      float x = -2.f + 4.f * (static_cast<float>(i % 20) + 0.5f) / 20.f;
      float y = 0.25f + 2.5f * (static_cast<float>(i / 20) + 0.5f) / 10.f;
      shard.GetTransform().SetPosition({x, y, 10});
      auto& rb = shard.Add<PhysicsBody>();
      rb.SetMass(0.05f);
      shard.Add<MeshCollider>().SetMesh(Shard(0.13f, 0.1f));
      rb.ChangeVelocity({Random::Between(-2.f, 2.f), Random::Between(0.f, 2.f), 8.f});
    }
    engine->Step(0.f);  // wake and start everything
  }

  void Step() {
    // The runner's movement: an acceleration towards its wanted velocity.
    glm::vec3 wanted(0, 0, 10);
    runner->ApplyAcceleration(5.f * (wanted - runner->Velocity()));
    engine->Step(H);
  }
};

void RunShatter(benchmark::State& state, bool collideWithEachOther) {
  std::unique_ptr<Scenario> sc;
  int steps = STEPS_PER_RUN;
  for (auto _ : state) {
    if (steps == STEPS_PER_RUN) {
      state.PauseTiming();
      sc.reset();
      sc = std::make_unique<Scenario>(collideWithEachOther);
      steps = 0;
      state.ResumeTiming();
    }
    sc->Step();
    ++steps;
  }
  state.counters["shards"] = SHARDS;
  state.SetLabel("per fixed step (h = 0.02 s)");
}

void BM_ShatterShardsCollideWithEachOther(benchmark::State& state) { RunShatter(state, true); }
void BM_ShatterShardsIgnoreEachOther(benchmark::State& state) { RunShatter(state, false); }

BENCHMARK(BM_ShatterShardsCollideWithEachOther)->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_ShatterShardsIgnoreEachOther)->Unit(benchmark::kMicrosecond)->Iterations(1000);

}  // namespace

BENCHMARK_MAIN();
