#include "engine/host/HeadlessHost.h"

#include <csignal>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Ctrl-C or a kill ends a headless run at the end of its frame (the audio
// layer's own handler would only queue a quit event nobody reads here); a
// second one ends it at once.
volatile std::sig_atomic_t g_Interrupt = 0;

extern "C" void OnInterrupt(int signal) {
  g_Interrupt = signal;
  std::signal(signal, SIG_DFL);
}

}  // namespace

int HeadlessHost::Run(Engine& engine, FrameInputSource& input) {
  g_Interrupt = 0;
  const auto previousInt = std::signal(SIGINT, OnInterrupt);
  const auto previousTerm = std::signal(SIGTERM, OnInterrupt);
  const int64_t frames = m_Options.Frames > 0 ? m_Options.Frames : HostOptions::DEFAULT_HEADLESS_FRAMES;
  const float dt = m_Options.FrameTime > 0.f ? m_Options.FrameTime : HostOptions::DEFAULT_FIXED_FRAME_TIME;
  const glm::vec2 size(float(m_Options.Width), float(m_Options.Height));
  NullRenderBackend renderer;
  std::vector<ScreenQuad> overlay;
  int64_t ran = 0;
  for (int64_t frame = 1; frame <= frames && !engine.StopRequested() && !g_Interrupt; ++frame) {
    ran = frame;
    InputFrame f;
    if (input.HasScript()) {
      f = input.ScriptedFrame(frame, size);
      f.Orientation = DeviceOrientation::Unknown;  // no device to ask
    } else {
      f.ScreenSize = size;
      f.Orientation = DeviceOrientation::Unknown;  // no device to ask
    }
    Input::SetFrame(std::move(f));
    engine.Step(dt);
    overlay.clear();
    Canvas::CollectOverlay(overlay);
    renderer.RenderFrame(glm::ivec2(m_Options.Width, m_Options.Height), overlay);
  }
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  if (const int signal = g_Interrupt) {
    std::fprintf(stderr, "quizrunner: interrupted after %lld frames\n", static_cast<long long>(ran));
    return 128 + signal;
  }
  std::printf("quizrunner: frames=%lld fixed_steps=%lld game_time=%.3f scene=%s\n", static_cast<long long>(ran),
              static_cast<long long>(engine.FixedStepCount()), static_cast<double>(Time::GameTime()),
              engine.Scenes().ActiveSceneName().c_str());
  return 0;
}

}  // namespace engine
