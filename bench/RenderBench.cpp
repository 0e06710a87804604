// Frames of a 2,000-object stage at 540x960 on Mesa's software rasteriser — the
// engine step, gathering, drawing (instanced batches, fog, sky, a blob shadow,
// the UI overlay) and glFinish, plus the blit and swap in a window — against
// the fill-rate floor (FillRateFloor: clear and one full-screen textured quad
// into the same kind of framebuffer) in the same run, three alternating rounds.
// The summary prints engine / floor per round.
//
// Counters per frame: main-thread and whole-process CPU milliseconds (Mesa
// rasterises on threads of its own), heap allocations (C++ operator new on
// the main thread) inside the renderer and in the whole frame (engine step,
// user interface, renderer), after a warm-up loop of the camera.
//   offscreen: ./bench_render                 (SDL's offscreen driver)
//   one rasteriser thread: LP_NUM_THREADS=1 ./bench_render
//   windowed:  bench/render-xvfb.sh           (under Xvfb, the x11 driver)
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FillRateFloor.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTransform.h"

// Counts operator new on the thread that asked for counting.
namespace {
thread_local bool t_Counting = false;
std::atomic<int64_t> g_Allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  if (t_Counting) g_Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

constexpr int W = 540, H = 960;
constexpr int ROUNDS = 3;
constexpr int CAMERA_LOOP_FRAMES = 120;  // the camera runs 6 units, then starts over
constexpr float CAMERA_STEP = 0.05f;
constexpr int WARM_UP_FRAMES = CAMERA_LOOP_FRAMES;
const glm::vec3 CAMERA_START{0.f, 4.f, -6.f};

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// 400 floor tiles, 800 wall blocks, 600 buildings, 200 shards-sized crates.
void BuildStage(Scene& s) {
  auto sky = std::make_shared<Material>("Sky", Material::ShaderKind::Sky);
  sky->SetColor(RenderSettings::SKY_TINT, {0.45f, 0.7f, 0.95f, 1.f});
  RenderSettings::SetSkybox(sky);
  RenderSettings::SetFog(true);
  RenderSettings::SetFogColor({0.8f, 0.85f, 0.95f, 1.f});
  RenderSettings::SetFogStartDistance(10.f);
  RenderSettings::SetFogEndDistance(90.f);
  SceneObject& cam = s.CreateObject("Camera");
  cam.GetTransform().SetPosition(CAMERA_START);
  cam.GetTransform().SetRotation(EulerDegrees({15.f, 0.f, 0.f}));
  cam.Add<Camera>();
  s.CreateObject("Sun").Add<Light>().GetTransform().SetRotation(EulerDegrees({50.f, -30.f, 0.f}));

  auto box = std::make_shared<Mesh>(Primitives::Box(), "Box");
  auto floorMat = std::make_shared<Material>("Floor", Material::ShaderKind::Lit, glm::vec4(0.75f, 0.75f, 0.8f, 1.f));
  auto wallMat = std::make_shared<Material>("Wall", Material::ShaderKind::Lit, glm::vec4(0.35f, 0.45f, 0.85f, 1.f));
  auto buildMat = std::make_shared<Material>("Building", Material::ShaderKind::Lit, glm::vec4(0.9f, 0.7f, 0.6f, 1.f));
  auto crateMat = std::make_shared<Material>("Crate", Material::ShaderKind::Lit, glm::vec4(1.f, 0.55f, 0.15f, 1.f));
  auto add = [&](const std::shared_ptr<Material>& m, glm::vec3 p, glm::vec3 scale) {
    SceneObject& go = s.CreateObject("Obj");
    go.GetTransform().SetPosition(p);
    go.GetTransform().SetLocalScale(scale);
    go.Add<MeshHolder>().SetMesh(box);
    auto& r = go.Add<MeshRenderer>();
    r.SetMaterial(m);
  };
  for (int i = 0; i < 400; ++i) add(floorMat, {0.f, -0.1f, i * 2.f}, {6.f, 0.2f, 2.f});
  for (int i = 0; i < 400; ++i) {
    add(wallMat, {-3.2f, 0.6f, i * 2.f}, {0.4f, 1.2f, 2.f});
    add(wallMat, {3.2f, 0.6f, i * 2.f}, {0.4f, 1.2f, 2.f});
  }
  for (int i = 0; i < 300; ++i) {
    float h = 3.f + float((i * 7) % 9);
    add(buildMat, {-8.f, h * 0.5f, i * 2.7f}, {4.f, h, 2.2f});
    add(buildMat, {8.f, h * 0.5f, i * 2.7f}, {4.f, h, 2.2f});
  }
  for (int i = 0; i < 200; ++i) add(crateMat, {float(i % 5) - 2.f, 0.3f, 5.f + i * 4.f}, {0.6f, 0.6f, 0.6f});
  SceneObject& runner = s.CreateObject("Runner");
  runner.GetTransform().SetPosition({0.f, 0.5f, 2.f});
  runner.Add<BlobShadow>();

  SceneObject& canvas = s.CreateObject("Canvas");
  canvas.Add<UiTransform>();
  canvas.Add<Canvas>();
  SceneObject& label = s.CreateObject("Label", &canvas);
  auto& rt = label.Add<UiTransform>();
  rt.SetAnchorMin({0.f, 1.f});
  rt.SetAnchorMax({1.f, 1.f});
  rt.SetPivot({0.5f, 1.f});
  rt.SetSizeOffset({0.f, 80.f});
  label.Add<Image>().SetColor({0.f, 0.f, 0.f, 0.5f});
  label.Add<Text>().SetText("STAGE 1   DIAMONDS 42");
}

struct Context {
  SDL_Window* Window = nullptr;
  SDL_GLContext Gl = nullptr;
  bool Windowed = false;
};
Context g_Context;

void SetCpuCounters(benchmark::State& state, double main0, double proc0) {
  double frames = double(state.iterations());
  state.counters["cpu_main_ms"] = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - main0) * 1e3 / frames;
  state.counters["cpu_process_ms"] = (CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - proc0) * 1e3 / frames;
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}

void BM_FillRateFloor(benchmark::State& state) {
  bench::FillRateFloor floor({W, H});
  double main0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), proc0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  for (auto _ : state) {
    floor.Draw();
    if (g_Context.Windowed) SDL_GL_SwapWindow(g_Context.Window);
    glFinish();
  }
  SetCpuCounters(state, main0, proc0);
}

void BM_StageFrame(benchmark::State& state) {
  GlRenderBackend renderer;
  Engine engine;
  engine.Scenes().Register("Stage", BuildStage);
  engine.Scenes().LoadNow("Stage");
  InputFrame f;
  f.ScreenSize = {float(W), float(H)};
  Input::SetFrame(f);
  std::vector<ScreenQuad> overlay;
  Camera* cam = Camera::Main();
  int64_t frame = 0, renderAllocs = 0, frameAllocs = 0;
  auto step = [&]() {
    // The camera runs with the player along a fixed loop, so every run sees the same frames.
    cam->GetTransform().SetPosition(CAMERA_START +
                                    glm::vec3(0.f, 0.f, CAMERA_STEP * float(frame % CAMERA_LOOP_FRAMES)));
    ++frame;
    int64_t a0 = g_Allocations.load();
    t_Counting = true;
    engine.Step(1.f / 30.f);
    overlay.clear();
    Canvas::CollectOverlay(overlay);
    int64_t r0 = g_Allocations.load();
    renderer.RenderFrame({W, H}, overlay);
    renderAllocs += g_Allocations.load() - r0;
    t_Counting = false;
    frameAllocs += g_Allocations.load() - a0;
    if (g_Context.Windowed) {
      renderer.PresentToDefaultFramebuffer({W, H});
      SDL_GL_SwapWindow(g_Context.Window);
    }
    renderer.Finish();
  };
  // Warm-up: uploads, first batches and buffers grow to their steady size.
  for (int i = 0; i < WARM_UP_FRAMES; ++i) step();
  frame = renderAllocs = frameAllocs = 0;
  double main0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), proc0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
  for (auto _ : state) step();
  SetCpuCounters(state, main0, proc0);
  const CameraPass& pass = renderer.LastQueue().Passes().at(0);
  double frames = double(state.iterations());
  state.counters["objects"] = 2001;
  state.counters["drawn"] = pass.DrawnRenderers;
  state.counters["draw_calls"] = renderer.LastDrawCalls();
  state.counters["allocs_render"] = double(renderAllocs) / frames;
  state.counters["allocs_frame"] = double(frameAllocs) / frames;
  state.counters["msaa"] = renderer.Samples();
  RenderSettings::Reset();
}

// Keeps each run's time per frame for the engine / floor summary.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) m_Times[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("\nengine / fill-rate floor (%s, rasteriser threads: %s)\n",
                g_Context.Windowed ? "window (Xvfb)" : "offscreen", threads ? threads : "default");
    for (int round = 1; round <= ROUNDS; ++round) {
      double engine = Find("BM_StageFrame/round:" + std::to_string(round));
      double floor = Find("BM_FillRateFloor/round:" + std::to_string(round));
      if (engine > 0.0 && floor > 0.0)
        std::printf("  round %d: engine %.2f ms, floor %.2f ms, ratio %.2f\n", round, engine, floor, engine / floor);
    }
  }

 private:
  double Find(const std::string& prefix) const {
    for (const auto& [name, t] : m_Times)
      if (name.rfind(prefix, 0) == 0) return t;
    return 0.0;
  }
  std::map<std::string, double> m_Times;
};

bool OpenContext() {
  g_Context.Windowed = std::getenv("DISPLAY") != nullptr && std::getenv("QR_BENCH_OFFSCREEN") == nullptr;
  if (!g_Context.Windowed) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  g_Context.Window = SDL_CreateWindow("bench", 0, 0, W, H,
                                      SDL_WINDOW_OPENGL | (g_Context.Windowed ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN));
  g_Context.Gl = g_Context.Window ? SDL_GL_CreateContext(g_Context.Window) : nullptr;
  if (!g_Context.Gl) return false;
  SDL_GL_SetSwapInterval(0);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!OpenContext()) {
    std::fprintf(stderr, "no GL context: %s\n", SDL_GetError());
    return 1;
  }
  const char* label = g_Context.Windowed ? "window (Xvfb)" : "offscreen";
  for (int round = 1; round <= ROUNDS; ++round) {
    benchmark::RegisterBenchmark("BM_FillRateFloor", BM_FillRateFloor)
        ->ArgName("round")
        ->Arg(round)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(1.5);
    benchmark::RegisterBenchmark("BM_StageFrame", BM_StageFrame)
        ->ArgName("round")
        ->Arg(round)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(1.5);
  }
  benchmark::AddCustomContext("frame", label);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  SDL_GL_DeleteContext(g_Context.Gl);
  SDL_DestroyWindow(g_Context.Window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return 0;
}
