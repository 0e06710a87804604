#include "engine/host/HeadlessHost.h"

#include <array>
#include <csignal>
#include <cstdio>
#include <optional>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Ctrl-C, a kill, a closed terminal (SIGHUP) or SIGQUIT ends a headless run at
// the end of its frame, so the save being written finishes (the audio layer's
// own handler would only queue a quit event nobody reads here); a second one
// ends it at once. SIGUSR1 asks for a line on how far the run is, and the run
// goes on.
constexpr std::array<int, 4> ENDING_SIGNALS = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile std::sig_atomic_t g_Interrupt = 0;
volatile std::sig_atomic_t g_StatusAsked = 0;

extern "C" void OnInterrupt(int signal) {
  g_Interrupt = signal;
  std::signal(signal, SIG_DFL);
}

extern "C" void OnStatusAsked(int) { g_StatusAsked = 1; }

// Installs the handlers for the run and puts the previous ones back after it.
class SignalHandlers {
 public:
  SignalHandlers() {
    g_Interrupt = 0;
    g_StatusAsked = 0;
    for (size_t k = 0; k < ENDING_SIGNALS.size(); ++k) m_Previous[k] = std::signal(ENDING_SIGNALS[k], OnInterrupt);
    m_PreviousStatus = std::signal(SIGUSR1, OnStatusAsked);
  }
  ~SignalHandlers() {
    for (size_t k = 0; k < ENDING_SIGNALS.size(); ++k) std::signal(ENDING_SIGNALS[k], m_Previous[k]);
    std::signal(SIGUSR1, m_PreviousStatus);
  }
  SignalHandlers(const SignalHandlers&) = delete;
  SignalHandlers& operator=(const SignalHandlers&) = delete;

 private:
  std::array<void (*)(int), ENDING_SIGNALS.size()> m_Previous{};
  void (*m_PreviousStatus)(int) = SIG_DFL;
};

}  // namespace

int HeadlessHost::Run(Engine& engine, FrameInputSource& input) {
  std::optional<SignalHandlers> handlers(std::in_place);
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
    if (g_StatusAsked) {
      g_StatusAsked = 0;
      std::fprintf(stderr, "quizrunner: frame %lld of %lld, game_time=%.3f scene=%s\n", static_cast<long long>(frame),
                   static_cast<long long>(frames), static_cast<double>(Time::GameTime()),
                   engine.Scenes().ActiveSceneName().c_str());
    }
  }
  handlers.reset();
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
