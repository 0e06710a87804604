// Frames of a 2,000-object stage at 540x960 on Mesa's software rasteriser — the
// engine step, gathering, drawing (instanced batches, fog, sky, a blob shadow,
// the UI overlay) and glFinish, plus the blit and swap in a window — against
// the fill-rate floor (FillRateFloor: clear and one full-screen textured quad
// into the same kind of framebuffer) in the same run: three rounds, each
// taking chunks of floor frames and engine frames in turn (a shared machine's
// load then weighs on both alike) and reporting the medians. The summary
// prints engine / floor per round.
//
// BM_RealStageVsFloor: the real game, built as the executable builds it (its
// scenes, the pointer router, fixed frames, a fresh save in a temporary
// folder), played by the bot (mode correct) for QR_BENCH_STAGES stages
// (default 1) with the offscreen host's renderer: chunks of game frames, each
// finished with glFinish, then chunks of floor frames. Each frame of a running
// stage (start touch to goal) is timed: real_stage_ms is the median of the
// drawing (the user interface's quads, RenderFrame, glFinish), ratio that over
// floor_ms; worst, p99 and the frames within two seconds of a breaking wall
// (shatter_ms, shatter_worst_ms) beside it, and any_frame_worst_ms the slowest
// drawing of any frame of the run (stage loads and their new pictures too); frame_ms adds the engine step;
// submit_ms is the part before glFinish (gathering, handing the draws to the
// driver, which shades vertices and bins triangles on this thread) and
// submit_cpu_ms this thread's CPU time in it; allocs_draw, allocs_ui and
// allocs_step count heap allocations per kept frame in the drawing, in
// gathering the interface's quads and in the engine step (game and physics).
//
// Counters: milliseconds per frame of the engine and the floor, main-thread and
// whole-process CPU per engine frame (Mesa rasterises on threads of its own),
// heap allocations per frame (C++ operator new on the main thread) inside the
// renderer, in gathering the user interface's quads and in the whole frame
// (engine step, user interface, renderer), after a warm-up loop of the camera.
//   offscreen: ./bench_render                 (SDL's offscreen driver)
//   one rasteriser thread: LP_NUM_THREADS=1 ./bench_render
//   windowed:  bench/render-xvfb.sh           (under Xvfb, the x11 driver)
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FillRateFloor.h"
#include "app/Autoplay.h"
#include "app/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/Light.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/Primitives.h"
#include "engine/render/SkyAndFog.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTransform.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"

// Counts operator new on the thread that asked for counting.
namespace {
thread_local bool t_Counting = false;
std::atomic<int64_t> g_Allocations{0};
}  // namespace

// GCC pairs the inlined malloc with the free below and takes them for a
// mismatched new/delete; they are this file's own matched pair.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
  if (t_Counting) g_Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace engine;

constexpr int W = 540, H = 960;
constexpr int ROUNDS = 3;
constexpr int CAMERA_LOOP_FRAMES = 120;  // the camera runs 6 units, then starts over
constexpr float CAMERA_STEP = 0.05f;
constexpr int WARM_UP_FRAMES = CAMERA_LOOP_FRAMES;
constexpr int CHUNK_FRAMES = 10;
const glm::vec3 CAMERA_START{0.f, 4.f, -6.f};

double CpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// 400 floor tiles, 800 wall blocks, 600 buildings, 200 shards-sized crates.
void BuildStage(Scene& s) {
  auto sky = std::make_shared<Material>("Sky", Material::ShaderKind::Sky);
  sky->SetColor(SkyAndFog::SKY_TINT, {0.45f, 0.7f, 0.95f, 1.f});
  SkyAndFog::SetSky(sky);
  SkyAndFog::SetFogOn(true);
  SkyAndFog::SetFogTint({0.8f, 0.85f, 0.95f, 1.f});
  SkyAndFog::SetFogNear(10.f);
  SkyAndFog::SetFogFar(90.f);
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
    auto& r = go.Add<MeshDrawer>();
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

// The stage of BuildStage with its renderer, one frame per Step.
class StageRun {
 public:
  StageRun() {
    m_Engine.Scenes().Register("Stage", BuildStage);
    m_Engine.Scenes().LoadNow("Stage");
    InputFrame f;
    f.ScreenSize = {float(W), float(H)};
    Input::SetFrame(f);
    m_Camera = Camera::Main();
    // Warm-up: uploads, first batches and buffers grow to their steady size.
    for (int i = 0; i < WARM_UP_FRAMES; ++i) Step();
    m_Frame = m_RenderAllocs = m_FrameAllocs = m_OverlayAllocs = 0;
  }
  ~StageRun() { SkyAndFog::Reset(); }

  void Step() {
    // The camera runs with the player along a fixed loop, so every run sees the same frames.
    m_Camera->GetTransform().SetPosition(CAMERA_START +
                                         glm::vec3(0.f, 0.f, CAMERA_STEP * float(m_Frame % CAMERA_LOOP_FRAMES)));
    ++m_Frame;
    int64_t a0 = g_Allocations.load();
    t_Counting = true;
    m_Engine.Step(1.f / 30.f);
    int64_t o0 = g_Allocations.load();
    m_Overlay.clear();
    Canvas::CollectOverlay(m_Overlay);
    int64_t r0 = g_Allocations.load();
    m_OverlayAllocs += r0 - o0;
    m_Renderer.RenderFrame({W, H}, m_Overlay);
    m_RenderAllocs += g_Allocations.load() - r0;
    t_Counting = false;
    m_FrameAllocs += g_Allocations.load() - a0;
    if (g_Context.Windowed) {
      m_Renderer.PresentToDefaultFramebuffer({W, H});
      SDL_GL_SwapWindow(g_Context.Window);
    }
    m_Renderer.Finish();
  }

  const GlRenderBackend& Renderer() const { return m_Renderer; }
  double RenderAllocsPerFrame() const { return m_Frame ? double(m_RenderAllocs) / double(m_Frame) : 0.0; }
  double OverlayAllocsPerFrame() const { return m_Frame ? double(m_OverlayAllocs) / double(m_Frame) : 0.0; }
  double FrameAllocsPerFrame() const { return m_Frame ? double(m_FrameAllocs) / double(m_Frame) : 0.0; }

 private:
  GlRenderBackend m_Renderer;
  Engine m_Engine;
  std::vector<ScreenQuad> m_Overlay;
  Camera* m_Camera = nullptr;
  int64_t m_Frame = 0, m_RenderAllocs = 0, m_FrameAllocs = 0, m_OverlayAllocs = 0;
};

// The real stage's figures, for the summary after the table.
struct RealStageSummary {
  double Median = 0, Worst = 0, ShatterMedian = 0, ShatterWorst = 0, Floor = 0, Frame = 0;
  std::vector<GlRenderBackend::SurfaceFigures> Figures;
};
std::vector<RealStageSummary> g_RealStage;  // one per round

// Wall and CPU time of a chunk of frames, per frame.
struct ChunkTimes {
  std::vector<double> Wall, Main, Process;
  template <class F>
  void Measure(int frames, F&& frame) {
    auto w0 = std::chrono::steady_clock::now();
    double m0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID), p0 = CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (int i = 0; i < frames; ++i) frame();
    double n = double(frames);
    Wall.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count() * 1e3 / n);
    Main.push_back((CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - m0) * 1e3 / n);
    Process.push_back((CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - p0) * 1e3 / n);
  }
  static double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
  }
};

// One round: chunks of floor frames and of engine frames taken in turn, so
// both see the same load on a shared machine; medians of the chunks.
void BM_EngineVsFloor(benchmark::State& state) {
  bench::FillRateFloor floor({W, H});
  for (int i = 0; i < WARM_UP_FRAMES; ++i) floor.Draw();
  glFinish();
  StageRun stage;
  ChunkTimes floorTimes, engineTimes;
  for (auto _ : state) {
    floorTimes.Measure(CHUNK_FRAMES, [&] {
      floor.Draw();
      if (g_Context.Windowed) SDL_GL_SwapWindow(g_Context.Window);
      glFinish();
    });
    engineTimes.Measure(CHUNK_FRAMES, [&] { stage.Step(); });
  }
  double engineMs = ChunkTimes::Median(engineTimes.Wall), floorMs = ChunkTimes::Median(floorTimes.Wall);
  state.counters["engine_ms"] = engineMs;
  state.counters["floor_ms"] = floorMs;
  state.counters["ratio"] = floorMs > 0.0 ? engineMs / floorMs : 0.0;
  state.counters["cpu_main_ms"] = ChunkTimes::Median(engineTimes.Main);
  state.counters["cpu_process_ms"] = ChunkTimes::Median(engineTimes.Process);
  state.counters["floor_cpu_process_ms"] = ChunkTimes::Median(floorTimes.Process);
  const CameraPass& pass = stage.Renderer().LastQueue().Passes().at(0);
  state.counters["objects"] = 2001;
  state.counters["drawn"] = pass.DrawnRenderers;
  state.counters["draw_calls"] = stage.Renderer().LastDrawCalls();
  state.counters["allocs_render"] = stage.RenderAllocsPerFrame();
  state.counters["allocs_frame"] = stage.FrameAllocsPerFrame();
  state.counters["allocs_ui"] = stage.OverlayAllocsPerFrame();
  state.counters["msaa"] = stage.Renderer().Samples();
}

// The real game, built as the executable builds it, played by the bot: each
// Step is one frame of the offscreen host (engine step, the user interface's
// quads, the GL frame) followed by glFinish. The engine step and the drawing
// (gathering the overlay, RenderFrame, glFinish) are timed apart; only frames
// of a running stage (from the touch on the start area to the goal) are kept.
class RealStageRun {
 public:
  explicit RealStageRun(int32_t stages)
      : m_Dir(std::filesystem::temp_directory_path() / ("qr-bench-render-" + std::to_string(getpid()))) {
    std::filesystem::remove_all(m_Dir);
    std::filesystem::create_directories(m_Dir);
    ApplicationPaths::SetPersistentDir(m_Dir.string());
    SkyAndFog::Reset();
    Resources::SetReadsCompleteAtOnce(true);  // as the offscreen host: same frames every run
    EngineSettings settings;
    settings.Seed = 1;
    settings.FixedFrames = true;
    m_Engine = std::make_unique<Engine>(settings);
    m_Engine->AddSystem<PointerRouter>();
    SetInput();
    app::RegisterGameScenes(*m_Engine);
    m_Bot = std::make_unique<app::Autoplay>(app::AutoplayMode::Correct, stages, 1);
    m_Bot->Install(*m_Engine);
    auto& assets = m_Engine->SharedAssets();
    using Cb = game::Callback<>;
    assets.Get<game::UIEvents>("UIEvents").OnTouchGameStartArea.Subscribe(Cb::Bind(this, &RealStageRun::OnStart));
    assets.Get<game::StageEvents>("StageEvents").OnGoal.Subscribe(Cb::Bind(this, &RealStageRun::OnGoal));
    assets.Get<game::PlayerEvents>("PlayerEvents")
        .OnCollideCorrectWall.Subscribe(Cb::Bind(this, &RealStageRun::OnShatter));
    app::BootGame(*m_Engine);
  }
  ~RealStageRun() {
    m_Engine->Scenes().UnloadAll();
    m_Bot.reset();
    m_Engine.reset();
    SkyAndFog::Reset();
    Resources::SetReadsCompleteAtOnce(false);
    std::error_code ec;
    std::filesystem::remove_all(m_Dir, ec);
  }

  bool Over() const { return m_Engine->StopRequested() || m_Frame >= MAX_FRAMES; }

  // One frame; its times are kept when the stage was running during it.
  void Step() {
    ++m_Frame;
    SetInput();
    const bool running = m_Running;
    // One frame of the running stage is counted (surfaces, triangles,
    // fragments) instead of timed: the queries wait for every draw.
    const bool counted = running && ++m_RunningFrames == COUNTED_FRAME;
    if (counted) m_Renderer.SetCounting(true);
    auto t0 = std::chrono::steady_clock::now();
    const int64_t s0 = g_Allocations.load();
    t_Counting = running;
    m_Engine->Step(1.f / 30.f);
    t_Counting = false;
    const int64_t stepAllocs = g_Allocations.load() - s0;
    auto t1 = std::chrono::steady_clock::now();
    int64_t a0 = g_Allocations.load();
    t_Counting = running;
    m_Overlay.clear();
    Canvas::CollectOverlay(m_Overlay);
    const int64_t uiAllocs = g_Allocations.load() - a0;
    const double c0 = CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    m_Renderer.RenderFrame({W, H}, m_Overlay);
    const double cpuMs = (CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - c0) * 1e3;
    t_Counting = false;
    int64_t allocs = g_Allocations.load() - a0;
    auto tr = std::chrono::steady_clock::now();
    m_Renderer.Finish();
    auto t2 = std::chrono::steady_clock::now();
    if (counted) {
      Figures = m_Renderer.LastFigures();
      m_Renderer.SetCounting(false);
      return;
    }
    AnyWorst = std::max(AnyWorst, std::chrono::duration<double, std::milli>(t2 - t1).count());
    if (!running || !m_Running) return;  // the stage started or ended during this frame
    const double stepMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
    const double drawMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
    Draw.push_back(drawMs);
    SubmitCpu.push_back(cpuMs);
    Submit.push_back(std::chrono::duration<double, std::milli>(tr - t1).count());
    Whole.push_back(stepMs + drawMs);
    if (m_Frame - m_LastShatter <= SHATTER_FRAMES) ShatterDraw.push_back(drawMs);
    m_DrawAllocs += allocs;
    m_UiAllocs += uiAllocs;
    m_StepAllocs += stepAllocs;
    m_DrawCalls += m_Renderer.LastDrawCalls();
  }

  double DrawAllocsPerFrame() const { return Draw.empty() ? 0.0 : double(m_DrawAllocs) / double(Draw.size()); }
  double UiAllocsPerFrame() const { return Draw.empty() ? 0.0 : double(m_UiAllocs) / double(Draw.size()); }
  double StepAllocsPerFrame() const { return Draw.empty() ? 0.0 : double(m_StepAllocs) / double(Draw.size()); }
  double DrawCallsPerFrame() const { return Draw.empty() ? 0.0 : double(m_DrawCalls) / double(Draw.size()); }
  int32_t Stages() const { return m_Stages; }

  // The running stage's frame that is counted (the first gate is in sight).
  static constexpr int64_t COUNTED_FRAME = 150;
  double AnyWorst = 0.0;  // the slowest drawing of any frame (loads, start and goal screens too)
  std::vector<GlRenderBackend::SurfaceFigures> Figures;             // of the counted frame
  std::vector<double> Draw, Submit, Whole, ShatterDraw, SubmitCpu;  // milliseconds per kept frame

 private:
  // A frame so long after a correct wall broke that its shards are gone.
  static constexpr int64_t SHATTER_FRAMES = 60;
  static constexpr int64_t MAX_FRAMES = 20000;

  void SetInput() {
    InputFrame f;
    f.ScreenSize = {float(W), float(H)};
    Input::SetFrame(std::move(f));
  }
  void OnStart() { m_Running = true; }
  void OnGoal() {
    m_Running = false;
    ++m_Stages;
  }
  void OnShatter() { m_LastShatter = m_Frame; }

  std::filesystem::path m_Dir;
  GlRenderBackend m_Renderer;
  std::unique_ptr<Engine> m_Engine;
  std::unique_ptr<app::Autoplay> m_Bot;
  std::vector<ScreenQuad> m_Overlay;
  bool m_Running = false;
  int32_t m_Stages = 0;
  int64_t m_Frame = 0, m_LastShatter = -1000000, m_DrawAllocs = 0, m_UiAllocs = 0, m_DrawCalls = 0;
  int64_t m_RunningFrames = 0, m_StepAllocs = 0;
};

double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(q * double(v.size())))];
}

// The bot plays QR_BENCH_STAGES stages (default 1) of the real game; after
// every chunk of game frames comes a chunk of floor frames.
void BM_RealStageVsFloor(benchmark::State& state) {
  const char* env = std::getenv("QR_BENCH_STAGES");
  const int32_t stages = env ? std::max(1, std::atoi(env)) : 1;
  bench::FillRateFloor floor({W, H});
  for (int i = 0; i < WARM_UP_FRAMES; ++i) floor.Draw();
  glFinish();
  for (auto _ : state) {
    RealStageRun run(stages);
    ChunkTimes floorTimes;
    while (!run.Over()) {
      for (int i = 0; i < CHUNK_FRAMES && !run.Over(); ++i) run.Step();
      floorTimes.Measure(CHUNK_FRAMES, [&] {
        floor.Draw();
        glFinish();
      });
    }
    const double drawMs = Quantile(run.Draw, 0.5), floorMs = ChunkTimes::Median(floorTimes.Wall);
    state.counters["stages"] = run.Stages();
    state.counters["frames"] = double(run.Draw.size());
    state.counters["real_stage_ms"] = drawMs;
    state.counters["real_stage_p99_ms"] = Quantile(run.Draw, 0.99);
    state.counters["real_stage_worst_ms"] = Quantile(run.Draw, 1.0);
    state.counters["any_frame_worst_ms"] = run.AnyWorst;
    state.counters["shatter_frames"] = double(run.ShatterDraw.size());
    state.counters["shatter_ms"] = Quantile(run.ShatterDraw, 0.5);
    state.counters["shatter_worst_ms"] = Quantile(run.ShatterDraw, 1.0);
    state.counters["floor_ms"] = floorMs;
    state.counters["ratio"] = floorMs > 0.0 ? drawMs / floorMs : 0.0;
    state.counters["ratio_worst"] = floorMs > 0.0 ? Quantile(run.Draw, 1.0) / floorMs : 0.0;
    state.counters["frame_ms"] = Quantile(run.Whole, 0.5);
    state.counters["submit_ms"] = Quantile(run.Submit, 0.5);
    state.counters["submit_cpu_ms"] = Quantile(run.SubmitCpu, 0.5);
    state.counters["draw_calls"] = run.DrawCallsPerFrame();
    state.counters["allocs_draw"] = run.DrawAllocsPerFrame();
    state.counters["allocs_ui"] = run.UiAllocsPerFrame();
    state.counters["allocs_step"] = run.StepAllocsPerFrame();
    int64_t fragments = 0, triangles = 0;
    for (const auto& f : run.Figures) {
      fragments += std::max<int64_t>(f.Fragments, 0);
      triangles += f.Triangles;
    }
    state.counters["fragments_per_pixel"] = double(fragments) / double(W * H);
    state.counters["triangles"] = double(triangles);
    g_RealStage.push_back(RealStageSummary{drawMs, Quantile(run.Draw, 1.0), Quantile(run.ShatterDraw, 0.5),
                                           Quantile(run.ShatterDraw, 1.0), floorMs, Quantile(run.Whole, 0.5),
                                           run.Figures});
  }
}

// Prints engine / floor per round after the table.
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      if (r.benchmark_name().rfind("BM_EngineVsFloor", 0) != 0) continue;
      auto get = [&](const char* k) {
        auto it = r.counters.find(k);
        return it == r.counters.end() ? 0.0 : double(it->second);
      };
      m_Rounds.push_back({get("engine_ms"), get("floor_ms"), get("cpu_main_ms"), get("cpu_process_ms")});
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf("\nengine / fill-rate floor (%s, rasteriser threads: %s)\n",
                g_Context.Windowed ? "window (Xvfb)" : "offscreen", threads ? threads : "default");
    for (size_t i = 0; i < m_Rounds.size(); ++i) {
      const Round& r = m_Rounds[i];
      std::printf(
          "  round %zu: engine %.2f ms, floor %.2f ms, ratio %.2f (CPU per frame: main %.2f ms, process %.2f ms)\n",
          i + 1, r.Engine, r.Floor, r.Floor > 0.0 ? r.Engine / r.Floor : 0.0, r.Main, r.Process);
    }
    if (!g_RealStage.empty())
      std::printf(
          "real stage / fill-rate floor (rasteriser threads: %s; the surfaces of the running stage's frame %d)\n",
          threads ? threads : "default", int(RealStageRun::COUNTED_FRAME));
    for (size_t i = 0; i < g_RealStage.size(); ++i) {
      const RealStageSummary& s = g_RealStage[i];
      if (s.Floor <= 0.0) continue;
      int64_t fragments = 0, triangles = 0, draws = 0;
      bool counted = false;
      for (const auto& f : s.Figures) {
        counted |= f.Fragments >= 0;
        fragments += std::max<int64_t>(f.Fragments, 0);
        triangles += f.Triangles;
        draws += f.Draws;
      }
      std::string surfaces;
      auto figures = s.Figures;
      std::sort(figures.begin(), figures.end(), [](const auto& a, const auto& b) {
        return a.Fragments != b.Fragments ? a.Fragments > b.Fragments : a.Triangles > b.Triangles;
      });
      for (const auto& f : figures) {
        char part[160];
        std::snprintf(part, sizeof part, "; %s %.2fx %lld tri %d draws", f.Name.c_str(),
                      double(std::max<int64_t>(f.Fragments, 0)) / double(W * H), (long long)f.Triangles, f.Draws);
        surfaces += part;
      }
      char frag[64] = "fragments not counted";
      if (counted) std::snprintf(frag, sizeof frag, "fragments %.2fx the pixels", double(fragments) / double(W * H));
      std::printf(
          "  round %zu: drawing %.2f ms (worst %.2f), floor %.2f ms, ratio %.2f (worst %.2f); shatter frames %.2f ms "
          "(worst %.2f); with the engine step %.2f ms; %s, %lld triangles, %lld draws%s\n",
          i + 1, s.Median, s.Worst, s.Floor, s.Median / s.Floor, s.Worst / s.Floor, s.ShatterMedian, s.ShatterWorst,
          s.Frame, frag, (long long)triangles, (long long)draws, surfaces.c_str());
    }
  }

 private:
  struct Round {
    double Engine, Floor, Main, Process;
  };
  std::vector<Round> m_Rounds;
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
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // the real game opens its sound system
  if (!OpenContext()) {
    std::fprintf(stderr, "no GL context: %s\n", SDL_GetError());
    return 1;
  }
  const char* label = g_Context.Windowed ? "window (Xvfb)" : "offscreen";
  for (int round = 1; round <= ROUNDS; ++round)
    benchmark::RegisterBenchmark("BM_EngineVsFloor", BM_EngineVsFloor)
        ->ArgName("round")
        ->Arg(round)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(2.0);
  for (int round = 1; round <= ROUNDS; ++round)
    benchmark::RegisterBenchmark("BM_RealStageVsFloor", BM_RealStageVsFloor)
        ->ArgName("round")
        ->Arg(round)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  benchmark::AddCustomContext("frame", label);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  SDL_GL_DeleteContext(g_Context.Gl);
  SDL_DestroyWindow(g_Context.Window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return 0;
}
