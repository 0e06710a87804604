// Cost of one frame pass of UpdateManager over many registered objects, and a
// check that a pass allocates nothing.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/frame/CoroutineManager.h"
#include "game/frame/PauseManager.h"
#include "game/frame/UpdatableBehaviour.h"
#include "game/frame/UpdateManager.h"

// Counting allocator: malloc/free behind operator new/delete.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<int64_t> g_Allocations{0};
}
// malloc(0) may return null, which would be taken for a failure, so a request for zero bytes asks
// for one. The default array form of new calls this one, so arrays are counted too.
void* operator new(size_t n) {
  g_Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {
class Spinner final : public game::UpdatableBehaviour {
 public:
  ENGINE_COMPONENT(Spinner)
  float angle = 0.f;
  void OnBehaviourStart() override {}
  void OnBehaviourDestory() override {}
  void BehaviourUpdate() override { angle += 0.5f; }
  void BehaviourFixedUpdate() override {}
  void BehaviourLateUpdate() override {}
};

// Builds the scene and takes one step before the loop, so loading and start-up stay out of the
// timing; each iteration is then one engine step.
void BM_FramePass(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Engine e;
  e.Scenes().Register("Bench", [&](engine::Scene& s) {
    auto& m = s.CreateObject("Managers");
    m.Add<game::PauseManager>();
    m.Add<game::UpdateManager>();
    for (int64_t i = 0; i < state.range(0); ++i) s.CreateObject("o").Add<Spinner>();
  });
  e.Scenes().LoadNow("Bench");
  e.Step(0.001f);  // everything starts and registers
  int64_t allocs = 0;
  for (auto _ : state) {
    // The counter covers the whole process, so only the difference around Step is added, including
    // what other threads allocate meanwhile.
    int64_t before = g_Allocations.load();
    e.Step(0.001f);  // below the fixed step: frame and late passes only
    allocs += g_Allocations.load() - before;
  }
  state.counters["objects"] = static_cast<double>(state.range(0));
  // The inverted rate is time divided by objects stepped: 1,000 iterations over 10,000 objects in
  // 0.1 s give 0.1 / 10,000,000 = 1e-8 s, or 10 ns.
  state.counters["ns_per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // An average over all iterations, so a single allocation in 1,000 frames still shows, as 0.001.
  state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FramePass)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
