// One wall shatter as the game plays it: a 2 x 3 panel slab with 12 sites, broken by a
// runner at 12 units/s. Measures the break's own work (sites, diagram, clips, shard
// copies) and the frames after it (the shards start, build their meshes, burst and
// fall), against the same frames with the slab left whole.
#include <benchmark/benchmark.h>

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "game/frame/PauseManager.h"
#include "game/frame/UpdateManager.h"
#include "game/walls/BreakableSurface.h"

namespace {

constexpr float FRAME = 1.0f / 30.0f;

struct Stage {
  // No runner here: the surface's look-up of it logs a line per shard; keep those out
  // of the timing.
  engine::LogCapture log;
  std::unique_ptr<engine::Engine> engine;
  game::BreakableSurface* slab = nullptr;

  Stage() {
    engine = std::make_unique<engine::Engine>(engine::EngineSettings{0.02f, 8, 1.0f / 3.0f, 1});
    engine::Random::InitState(5);
    engine::Layers::Define(8, "WallPart");
    engine::Layers::Define(9, "Runner");
    engine->Scenes().Register("Bench", [this](engine::Scene& s) { Build(s); });
    engine->Scenes().LoadNow("Bench");
    auto& world = engine->AddSystem<engine::PhysicsWorld>();
    world.IgnoreLayerCollision("WallPart", "Runner");
    engine->Step(FRAME);
    // The surface counts a few fixed steps before it can break.
    for (int i = 0; i < 6; ++i) engine->Step(FRAME);
  }

  void Build(engine::Scene& s) {
    engine::SceneObject& managers = s.CreateObject("Managers");
    managers.Add<game::PauseManager>();
    managers.Add<game::UpdateManager>();
    engine::SceneObject& floor = s.CreateObject("Floor");
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.Add<engine::BoxCollider>().SetSize({20, 1, 60});

    engine::SceneObject& go = s.CreateObject("Slab");
    go.GetTransform().SetPosition({0, 1.5f, 3});
    go.GetTransform().SetLocalScale({2, 3, 0.5f});
    auto& body = go.Add<engine::Rigidbody>();
    body.SetGravityEnabled(false);
    auto& collider = go.Add<engine::MeshCollider>();
    auto& holder = go.Add<engine::MeshHolder>();
    auto& renderer = go.Add<engine::MeshRenderer>();
    slab = &go.Add<game::BreakableSurface>();
    slab->SetRigidbody(&body);
    slab->SetMeshCollider(&collider);
    slab->SetFilter(&holder);
    slab->SetMeshRenderer(&renderer);
    slab->ApplyTuning(game::BreakableWallTuning{});
  }
};

// The break alone: what the collision notification does on a valid hard hit.
void BM_Break(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Stage stage;
    state.ResumeTiming();
    stage.slab->Break({0.1f, -0.2f});
    state.PauseTiming();
    stage.engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Break)->Unit(benchmark::kMicrosecond);

// Frames after the hit: arg 1 breaks the slab first, arg 0 leaves it whole (the
// baseline of the same scene). Each iteration is one frame of the first half second.
void BM_FramesAfterBreak(benchmark::State& state) {
  const bool shatter = state.range(0) == 1;
  constexpr int FRAMES = 15;
  int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Stage stage;
    if (shatter) stage.slab->Break({0.1f, -0.2f});
    state.ResumeTiming();
    for (int i = 0; i < FRAMES; ++i) stage.engine->Step(FRAME);
    frames += FRAMES;
    state.PauseTiming();
    stage.engine.reset();
    state.ResumeTiming();
  }
  // Seconds per frame, as the inverse rate of frames.
  state.counters["s_per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FramesAfterBreak)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The frame in which the shards start: the first step after the break, the costliest.
void BM_FirstFrameAfterBreak(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Stage stage;
    stage.slab->Break({0.1f, -0.2f});
    state.ResumeTiming();
    stage.engine->Step(FRAME);
    state.PauseTiming();
    stage.engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FirstFrameAfterBreak)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
