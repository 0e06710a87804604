#include "engine/host/Host.h"

#include <cstdio>
#include <exception>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/host/FrameInputSource.h"
#include "engine/host/HeadlessHost.h"
#include "engine/host/SdlHost.h"
#include "engine/render/SkyAndFog.h"
#include "engine/resources/Resources.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Screen.h"

namespace engine {

int RunHost(const HostOptions& options, const std::function<void(Engine&)>& setup) {
  if (std::string why = CheckHostOptions(options); !why.empty()) {
    std::fprintf(stderr, "quizrunner: %s\n", why.c_str());
    return 2;
  }
  std::unique_ptr<FrameInputSource> input;
  try {
    input = std::make_unique<FrameInputSource>(options.TouchScriptPath);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "quizrunner: %s\n", e.what());
    return 2;
  }
  EngineSettings settings;
  settings.Seed = options.Seed;
  settings.FixedFrames = options.Headless || options.Offscreen || options.FrameTime > 0.f;
  SkyAndFog::Reset();
  // Fixed frame times: table reads finish on the same frame in every run.
  Resources::SetReadsCompleteAtOnce(options.Headless || options.Offscreen);
  Screen::SetSimulatedNotch(options.NotchTop, options.NotchBottom);

  // The window (and its GL context) comes first, so a machine without one
  // fails before any game code runs.
  std::unique_ptr<SdlHost> sdl;
  if (!options.Headless) {
    sdl = std::make_unique<SdlHost>(options, options.Offscreen);
    if (!sdl->Open()) {
      std::fprintf(stderr, "quizrunner: no window or GL context (try --headless)\n");
      return 3;
    }
  }
#ifdef __EMSCRIPTEN__
  // In a browser the page's main loop runs on after this call's frame is gone:
  // the engine lives as long as the page.
  Engine& engine = *new Engine(settings);
#else
  Engine engine(settings);
#endif
  engine.AddSystem<PointerRouter>();
  InputFrame first;
  first.ScreenSize = glm::vec2(float(options.Width), float(options.Height));
  Input::SetFrame(first);
  if (setup) setup(engine);
  int code = sdl ? sdl->Run(engine, *input) : HeadlessHost(options).Run(engine, *input);
  engine.Scenes().UnloadAll();
  return code;
}

}  // namespace engine
