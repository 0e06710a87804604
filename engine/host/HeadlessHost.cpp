#include "engine/host/HeadlessHost.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/render/RenderBackend.h"
#include "engine/ui/Canvas.h"

namespace engine {

int HeadlessHost::Run(Engine& engine, FrameInputSource& input) {
  const int64_t frames = m_Options.Frames > 0 ? m_Options.Frames : HostOptions::DEFAULT_HEADLESS_FRAMES;
  const float dt = m_Options.FrameTime > 0.f ? m_Options.FrameTime : HostOptions::DEFAULT_FIXED_FRAME_TIME;
  const glm::vec2 size(float(m_Options.Width), float(m_Options.Height));
  NullRenderBackend renderer;
  std::vector<ScreenQuad> overlay;
  int64_t ran = 0;
  for (int64_t frame = 1; frame <= frames && !engine.StopRequested(); ++frame) {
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
  std::printf("quizrunner: frames=%lld fixed_steps=%lld game_time=%.3f scene=%s\n", static_cast<long long>(ran),
              static_cast<long long>(engine.FixedStepCount()), static_cast<double>(Time::GameTime()),
              engine.Scenes().ActiveSceneName().c_str());
  return 0;
}

}  // namespace engine
