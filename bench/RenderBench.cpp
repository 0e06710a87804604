// Frames of a 2,000-object stage at 540x960 on Mesa's software rasteriser: the
// engine step, gathering, drawing (instanced batches, fog, sky, a blob shadow,
// the UI overlay) and glFinish, plus the blit and swap in a window. Real time per
// iteration is the frame time (fps = 1 / it); CPU time is this process's.
//   offscreen: ./bench_render            (SDL's offscreen driver)
//   windowed:  bench/render-xvfb.sh      (under Xvfb, the x11 driver)
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>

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

namespace {

using namespace engine;

constexpr int W = 540, H = 960;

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
  cam.GetTransform().SetPosition({0.f, 4.f, -6.f});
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

void BM_StageFrame(benchmark::State& state) {
  bool windowed = std::getenv("DISPLAY") != nullptr && std::getenv("QR_BENCH_OFFSCREEN") == nullptr;
  if (!windowed) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError(SDL_GetError());
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_Window* win =
      SDL_CreateWindow("bench", 0, 0, W, H, SDL_WINDOW_OPENGL | (windowed ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN));
  SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
  if (!ctx) {
    state.SkipWithError(SDL_GetError());
    if (win) SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return;
  }
  SDL_GL_SetSwapInterval(0);
  {
    GlRenderBackend renderer;
    Engine engine;
    engine.Scenes().Register("Stage", BuildStage);
    engine.Scenes().LoadNow("Stage");
    InputFrame f;
    f.ScreenSize = {float(W), float(H)};
    Input::SetFrame(f);
    std::vector<ScreenQuad> overlay;
    Camera* cam = Camera::Main();
    for (auto _ : state) {
      cam->GetTransform().Translate({0.f, 0.f, 0.05f});  // the camera runs with the player
      engine.Step(1.f / 30.f);
      overlay.clear();
      Canvas::CollectOverlay(overlay);
      renderer.RenderFrame({W, H}, overlay);
      if (windowed) {
        renderer.PresentToDefaultFramebuffer({W, H});
        SDL_GL_SwapWindow(win);
      }
      renderer.Finish();
    }
    const CameraPass& pass = renderer.LastQueue().Passes().at(0);
    state.counters["objects"] = 2001;
    state.counters["drawn"] = pass.DrawnRenderers;
    state.counters["draw_calls"] = renderer.LastDrawCalls();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(windowed ? "window (Xvfb)" : "offscreen");
    RenderSettings::Reset();
  }
  SDL_GL_DeleteContext(ctx);
  SDL_DestroyWindow(win);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_StageFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace

BENCHMARK_MAIN();
