// One wall shatter as the game plays it: a 2 x 3 panel slab with 12 sites inside its
// panel's trigger box (as a quiz gate authors its correct panel), on a floor of tiles,
// with the stage's layer set-up (shards never collide with each other). Measures the
// break's own work (sites, diagram, clips, shard copies) with its diagram drawn at the
// hit or ahead of it, the drawing ahead alone, and the frames after the break (the
// shards start, build their meshes, burst and fall) against the same frames with the
// slab left whole. No runner: the shards get no push and only fall.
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
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "game/frame/PauseManager.h"
#include "game/frame/UpdateManager.h"
#include "game/walls/BreakableSurface.h"

namespace {

constexpr float FRAME = 1.0f / 30.0f;
constexpr int32_t WALL_PART = 8;
constexpr int32_t RUNNER = 9;

struct Stage {
  // No runner here: the surface's look-up of it logs a line per shard; keep those out
  // of the timing.
  engine::LogCapture log;
  std::unique_ptr<engine::Engine> engine;
  game::BreakableSurface* slab = nullptr;

  // held: the slab stays kinematic (as a gate's until its setter frees it), so it
  // draws no diagram ahead by itself.
  explicit Stage(bool held = false) {
    engine = std::make_unique<engine::Engine>(engine::EngineSettings{0.02f, 8, 1.0f / 3.0f, 1});
    engine::Random::Seed(5);
    engine::Layers::Define(WALL_PART, "WallPart");
    engine::Layers::Define(RUNNER, "Runner");
    engine->Scenes().Register("Bench", [this, held](engine::Scene& s) { Build(s, held); });
    engine->Scenes().LoadNow("Bench");
    auto& world = engine->AddSystem<engine::PhysicsWorld>();
    // The stage's matrix: shards fall onto the floor but not onto each other.
    world.SetLayersPassThrough(WALL_PART, WALL_PART);
    world.SetLayersPassThrough(WALL_PART, RUNNER);
    engine->Step(FRAME);
    // The surface counts a few fixed steps before it can break.
    for (int i = 0; i < 6; ++i) engine->Step(FRAME);
  }

  void Build(engine::Scene& s, bool held) {
    engine::SceneObject& managers = s.CreateObject("Managers");
    managers.Add<game::PauseManager>();
    managers.Add<game::UpdateManager>();
    // Floor tiles as the stage lays them: boxes whose centre is off the object's origin.
    for (int i = 0; i < 4; ++i) {
      engine::SceneObject& tile = s.CreateObject("Tile");
      tile.GetTransform().SetPosition({0, 0, -6.0f + 6.0f * static_cast<float>(i)});
      tile.GetTransform().SetLocalScale({6, 1, 6});
      auto& box = tile.Add<engine::BoxCollider>();
      box.SetCenter({0, -0.5f, 0.5f});
    }

    // The correct panel: its hit-test box (a trigger) around the slab it carries.
    engine::SceneObject& panel = s.CreateObject("Panel");
    panel.GetTransform().SetPosition({0, 0, 3});
    auto& hitBox = panel.Add<engine::BoxCollider>();
    hitBox.SetSize({2, 3, 0.5f});
    hitBox.SetCenter({0, 1.5f, 0});
    hitBox.SetTrigger(true);

    engine::SceneObject& go = s.CreateObject("Slab", &panel);
    go.GetTransform().SetLocalPosition({0, 1.5f, 0});
    go.GetTransform().SetLocalScale({2, 3, 0.5f});
    slab = &game::BreakableSurface::AddSlab(go);
    slab->PhysicsBody()->SetIsKinematic(held);
    slab->ApplyTuning(game::BreakableWallTuning{});
  }
};

// The break alone: what the collision notification does on a valid hard hit. Arg 0
// draws the sites and their diagram at the hit, arg 1 had them drawn ahead (the game's
// way: the slab is freed before the runner arrives).
void BM_Break(benchmark::State& state) {
  const bool prepared = state.range(0) == 1;
  for (auto _ : state) {
    state.PauseTiming();
    Stage stage(!prepared);
    if (prepared && !stage.slab->IsBreakPrepared()) state.SkipWithError("the slab drew no diagram ahead");
    state.ResumeTiming();
    stage.slab->Break({0.1f, -0.2f});
    state.PauseTiming();
    stage.engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Break)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The drawing ahead alone: sites and their diagram, in a frame before the hit.
void BM_PrepareBreak(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    Stage stage(true);
    state.ResumeTiming();
    stage.slab->PrepareBreak();
    state.PauseTiming();
    stage.engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PrepareBreak)->Unit(benchmark::kMicrosecond);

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
