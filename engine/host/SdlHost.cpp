#include "engine/host/SdlHost.h"

#include <SDL.h>
#include "engine/render/GlApi.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "engine/core/Haptics.h"
#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"
#include "engine/core/Time.h"
#include "engine/host/FramePacer.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

#ifdef __EMSCRIPTEN__
// The page's side of the host, as JavaScript functions of the page's Module
// (named parameters rather than EM_ASM's $0, which is not standard C++).
// Tells the page the run is over (the page may show it, a test waits for it).
EM_JS(void, qr_browser_run_ended, (int code), {
  if (Module.onRunEnded) Module.onRunEnded(code);
});

// The page's vibration call, where the browser has one (phones).
EM_JS(void, qr_browser_vibrate, (int ms), {
  if (navigator.vibrate) navigator.vibrate(ms);
});

// One of the page's safe-area insets (env(safe-area-inset-*)) in drawing
// buffer pixels, as the page measured them: 0 top, 1 bottom, 2 left, 3 right.
EM_JS(double, qr_browser_safe_inset, (int side), {
  const insets = Module.safeInsets;
  if (!insets) return 0;
  // (A switch, not ===: the formatter would split that C++ token sequence.)
  switch (side) {
    case 0:
      return insets.top || 0;
    case 1:
      return insets.bottom || 0;
    case 2:
      return insets.left || 0;
    default:
      return insets.right || 0;
  }
});

// After each game frame: the page counts frames, and reads the safe area
// (buffer pixels, y from the bottom) the game's interface was fitted into.
EM_JS(void, qr_browser_frame_done, (float x, float y, float width, float height), {
  if (Module.onGameFrame) Module.onGameFrame({x : x, y : y, width : width, height : height});
});

void OnBrowserRunEnded(int code) { qr_browser_run_ended(code); }

// The page sizes the canvas's drawing buffer itself (capped, whatever the
// screen's pixel ratio) and scales it to the screen: its size is the game's.
glm::ivec2 BrowserCanvasSize() {
  int w = 0, h = 0;
  emscripten_get_canvas_element_size("#canvas", &w, &h);
  return {w, h};
}
#endif

Key FromSdl(SDL_Keycode k) {
  switch (k) {
    case SDLK_a:
      return Key::A;
    case SDLK_b:
      return Key::B;
    case SDLK_d:
      return Key::D;
    case SDLK_s:
      return Key::S;
    case SDLK_w:
      return Key::W;
    case SDLK_r:
      return Key::R;
    case SDLK_p:
      return Key::P;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
      return Key::Return;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_F1:
      return Key::F1;
    case SDLK_F2:
      return Key::F2;
    case SDLK_F3:
      return Key::F3;
    default:
      return Key::None;
  }
}

// Finger events (the mouse arrives as touch −1 finger 0 with
// SDL_HINT_MOUSE_TOUCH_EVENTS) turned into per-frame touches with phases.
class FingerTracker {
 public:
  void Down(int64_t key, glm::vec2 p) {
    Finger& f = m_Fingers[key];
    if (f.Active && !f.Ending) return;
    f = Finger{};
    f.Active = true;
    f.Fresh = true;
    f.Position = f.FramePosition = p;
    f.Id = FreeId(key);
  }
  void Move(int64_t key, glm::vec2 p) {
    auto it = m_Fingers.find(key);
    if (it != m_Fingers.end() && it->second.Active) it->second.Position = p;
  }
  void Up(int64_t key, glm::vec2 p) {
    auto it = m_Fingers.find(key);
    if (it == m_Fingers.end() || !it->second.Active) return;
    it->second.Position = p;
    it->second.Ending = true;
  }
  void Fill(InputFrame& out) {
    std::vector<Touch> touches;
    for (auto it = m_Fingers.begin(); it != m_Fingers.end();) {
      Finger& f = it->second;
      Touch t;
      t.FingerId = f.Id;
      t.Position = f.Position;
      if (f.Fresh) {
        // A finger that went down and up within one frame still reports Down
        // now and Up next frame.
        t.State = engine::TouchState::Down;
        f.Fresh = false;
      } else if (f.Ending) {
        t.Delta = f.Position - f.FramePosition;
        t.State = engine::TouchState::Up;
        f.Active = false;
      } else {
        t.Delta = f.Position - f.FramePosition;
        t.State = t.Delta == glm::vec2(0.f) ? engine::TouchState::Held : engine::TouchState::Moving;
      }
      f.FramePosition = f.Position;
      touches.push_back(t);
      if (!f.Active) {
        it = m_Fingers.erase(it);
      } else {
        ++it;
      }
    }
    std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) { return a.FingerId < b.FingerId; });
    out.Touches = std::move(touches);
  }

 private:
  struct Finger {
    bool Active = false, Fresh = false, Ending = false;
    int32_t Id = 0;
    glm::vec2 Position{0.f}, FramePosition{0.f};
  };
  int32_t FreeId(int64_t key) {
    if (key == MOUSE_KEY) return 0;
    for (int32_t id = 1;; ++id) {
      bool used = false;
      for (auto& [k, f] : m_Fingers)
        if (k != key && f.Active && f.Id == id) used = true;
      if (!used) return id;
    }
  }
  std::map<int64_t, Finger> m_Fingers;

 public:
  static constexpr int64_t MOUSE_KEY = -1;
};

}  // namespace

struct SdlHost::Impl {
  HostOptions Options;
  bool Offscreen = false;
  SDL_Window* Window = nullptr;
  SDL_GLContext Context = nullptr;
  std::unique_ptr<GlRenderBackend> Renderer;
  FingerTracker Touches;
  std::set<Key> Held;
  bool Quit = false;
  bool SdlStarted = false;
  bool ControllersStarted = false;
  SDL_GameController* Controller = nullptr;  // the first one plugged in: its rumble is the game's vibration

  void OpenController() {
    if (!ControllersStarted || Controller) return;
    for (int i = 0; i < SDL_NumJoysticks() && !Controller; ++i)
      if (SDL_IsGameController(i)) Controller = SDL_GameControllerOpen(i);
  }

  glm::ivec2 DrawableSize() const {
    int w = Options.Width, h = Options.Height;
#ifdef __EMSCRIPTEN__
    if (Window) {
      const glm::ivec2 canvas = BrowserCanvasSize();
      w = canvas.x;
      h = canvas.y;
    }
#else
    if (Window) SDL_GL_GetDrawableSize(Window, &w, &h);
#endif
    return {std::max(w, 1), std::max(h, 1)};
  }

  void PollEvents(InputFrame& f) {
    glm::ivec2 size = DrawableSize();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          Quit = true;
          break;
        case SDL_CONTROLLERDEVICEADDED:
          OpenController();
          break;
        case SDL_CONTROLLERDEVICEREMOVED:
          if (Controller && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(Controller)) == e.cdevice.which) {
            SDL_GameControllerClose(Controller);
            Controller = nullptr;
            OpenController();
          }
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
              e.window.event == SDL_WINDOWEVENT_HIDDEN)
            f.LeftApp = true;
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // Normalised, y down; the game's pixels have their origin bottom-left.
          glm::vec2 p(e.tfinger.x * float(size.x), (1.f - e.tfinger.y) * float(size.y));
          int64_t key = e.tfinger.touchId == SDL_MOUSE_TOUCHID
                            ? FingerTracker::MOUSE_KEY
                            : (int64_t(e.tfinger.touchId) << 16) ^ int64_t(e.tfinger.fingerId) ^ 0x10000;
          if (e.type == SDL_FINGERDOWN)
            Touches.Down(key, p);
          else if (e.type == SDL_FINGERMOTION)
            Touches.Move(key, p);
          else
            Touches.Up(key, p);
          break;
        }
        case SDL_KEYDOWN:
          if (!e.key.repeat)
            if (Key k = FromSdl(e.key.keysym.sym); k != Key::None) {
              f.KeysDown.insert(k);
              Held.insert(k);
            }
          break;
        case SDL_KEYUP:
          if (Key k = FromSdl(e.key.keysym.sym); k != Key::None) {
            f.KeysUp.insert(k);
            Held.erase(k);
          }
          break;
        default:
          break;
      }
    }
    Touches.Fill(f);
    f.KeysHeld = Held;
  }
};

SdlHost::SdlHost(const HostOptions& options, bool offscreen) : m_Impl(std::make_unique<Impl>()) {
  m_Impl->Options = options;
  m_Impl->Offscreen = offscreen;
}

SdlHost::~SdlHost() {
  Impl& s = *m_Impl;
  s.Renderer.reset();  // needs the context
  if (s.Context) SDL_GL_DeleteContext(s.Context);
  if (s.Window) SDL_DestroyWindow(s.Window);
  Haptics::SetBackend(nullptr);
  if (s.Controller) SDL_GameControllerClose(s.Controller);
  if (s.ControllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (s.SdlStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlHost::Open() {
  Impl& s = *m_Impl;
  if (s.Offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  // One event kind only: the mouse comes as finger 0 of a pseudo touch device,
  // and real touches do not also arrive as a mouse.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error(std::string("No video: ") + SDL_GetError());
    return false;
  }
  s.SdlStarted = true;
#ifdef __EMSCRIPTEN__
  // The page's vibration call, where the browser has one (phones).
  Haptics::SetBackend([](float, int32_t ms) { qr_browser_vibrate(ms); });
#else
  // A game controller's rumble, where one is plugged in (a window only).
  if (!s.Offscreen && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    s.ControllersStarted = true;
    s.OpenController();
    Impl* impl = &s;
    Haptics::SetBackend([impl](float strength, int32_t ms) {
      if (!impl->Controller) return;
      const auto level = Uint16(strength * 65535.f);
      SDL_GameControllerRumble(impl->Controller, level, level, Uint32(ms));
    });
  }
#endif
#ifdef __EMSCRIPTEN__
  // The page owns the canvas's size (BrowserCanvasSize): SDL must neither
  // follow the pixel ratio nor resize it.
  const Uint32 flags = SDL_WINDOW_OPENGL;
#else
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.Offscreen)
    flags |= SDL_WINDOW_HIDDEN;
  else
    flags |= SDL_WINDOW_RESIZABLE | (s.Options.Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#endif
  // GL 3.3 core first; GLES 3.0 where desktop GL is not offered.
  const int profiles[2][3] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
  for (const auto& p : profiles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p[0]);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p[1]);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p[2]);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    s.Window = SDL_CreateWindow("Quiz Runner", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.Options.Width,
                                s.Options.Height, flags);
    if (!s.Window) break;
    s.Context = SDL_GL_CreateContext(s.Window);
    if (s.Context) break;
    SDL_DestroyWindow(s.Window);
    s.Window = nullptr;
  }
  if (!s.Window || !s.Context) {
    Log::Error(std::string("No GL context: ") + SDL_GetError());
    return false;
  }
  SDL_GL_MakeCurrent(s.Window, s.Context);
#ifdef __EMSCRIPTEN__
  // SDL gave the canvas the window's size: the page sizes it (BrowserCanvasSize).
  EM_ASM({
    if (Module.fitCanvas) Module.fitCanvas();
  });
#endif
  SDL_GL_SetSwapInterval(0);  // the host paces frames itself
  try {
    s.Renderer = std::make_unique<GlRenderBackend>(s.Options.Msaa);
  } catch (const std::exception& e) {
    Log::Error(std::string("Renderer failed: ") + e.what());
    return false;
  }
  Log::Info(std::string("GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", anti-aliasing " +
            (s.Renderer->Samples() > 1 ? std::to_string(s.Renderer->Samples()) + "x" : std::string("off")));
  return true;
}

int SdlHost::Run(Engine& engine, FrameInputSource& input) {
  Impl& s = *m_Impl;
  using Clock = std::chrono::steady_clock;
  const bool fixed = s.Offscreen || s.Options.FrameTime > 0.f;
  const float fixedDt = s.Options.FrameTime > 0.f ? s.Options.FrameTime : HostOptions::DEFAULT_FIXED_FRAME_TIME;
  const bool wantShots = s.Options.WantsScreenshots();
  if (wantShots) {
    std::error_code ec;
    std::filesystem::create_directories(s.Options.ScreenshotDir, ec);
    if (ec) {
      Log::Error("Screenshot folder not made: " + s.Options.ScreenshotDir + " (" + ec.message() + ")");
      return 1;
    }
  }
  std::FILE* frameLog = nullptr;
  if (!s.Options.FrameLogPath.empty()) {
    OutputFile::Opened outcome;
    OutputFile::Rules rules;
    rules.AllowTerminal = true;
    frameLog = OutputFile::OpenStream(s.Options.FrameLogPath, rules, outcome);
    if (!frameLog) {
      Log::Error("Frame log not opened: " + outcome.Error);
      return 1;
    }
    std::fputs("frame step_ms draw_ms frame_ms\n", frameLog);
  }
  // One frame of the loop; false when the run is over (code says how).
  struct Loop {
    Impl& S;
    Engine& Eng;
    FrameInputSource& Input;
    bool Fixed;
    float FixedDt;
    bool WantShots;
    std::FILE* FrameLog;
    std::vector<ScreenQuad> Overlay{};
    Picture Shot{};
    Clock::time_point Last = Clock::now();
    int64_t Frame = 0;
    int Code = 0;
    FramePacer Pacer{};

    bool Step() {
#ifdef __EMSCRIPTEN__
      // The page calls back on every animation frame (60 or 120 a second, or
      // more): the game steps at its own rate, one step at most per call.
      if (!Pacer.Due(emscripten_get_now() / 1000.0, Time::TargetFps())) return true;
      Screen::SetSafeInsets(float(qr_browser_safe_inset(0)), float(qr_browser_safe_inset(1)),
                            float(qr_browser_safe_inset(2)), float(qr_browser_safe_inset(3)));
#endif
      ++Frame;
      if (S.Quit || Eng.StopRequested() || (S.Options.Frames > 0 && Frame > S.Options.Frames)) return false;
      auto frameStart = Clock::now();
      glm::ivec2 size = S.DrawableSize();
      InputFrame f;
      S.PollEvents(f);
      if (Input.HasScript()) {
        InputFrame scripted = Input.ScriptedFrame(Frame, glm::vec2(size));
        f.Touches = std::move(scripted.Touches);
        f.KeysDown.insert(scripted.KeysDown.begin(), scripted.KeysDown.end());
        f.KeysHeld.insert(scripted.KeysHeld.begin(), scripted.KeysHeld.end());
        f.KeysUp.insert(scripted.KeysUp.begin(), scripted.KeysUp.end());
      }
      f.ScreenSize = glm::vec2(size);
      f.Orientation = FrameInputSource::OrientationOf(glm::vec2(size));
      engine::Input::SetFrame(std::move(f));
      float dt = Fixed ? FixedDt : std::chrono::duration<float>(frameStart - Last).count();
      Last = frameStart;
      Eng.Step(dt);
      const auto stepped = Clock::now();

      Overlay.clear();
      Canvas::CollectOverlay(Overlay);
      S.Renderer->RenderFrame(size, Overlay);
      if (WantShots && S.Options.WantsScreenshot(Frame)) {
        std::string path = S.Options.ScreenshotPath(Frame);
        if (!S.Renderer->ReadPixels(Shot) || !Shot.SavePng(path)) {
          Log::Error("Screenshot not written: " + path);
          Code = 1;
          return false;
        }
      }
      if (S.Offscreen) {
        S.Renderer->Flush();  // nobody sees the hidden surface: no blit, no swap
      } else {
        S.Renderer->PresentToDefaultFramebuffer(size);
        SDL_GL_SwapWindow(S.Window);
      }
      if (FrameLog) {
        S.Renderer->Finish();  // the frame's whole cost, not only handing it over
        const auto done = Clock::now();
        const auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
        std::fprintf(FrameLog, "%lld %.3f %.3f %.3f\n", static_cast<long long>(Frame), ms(stepped - frameStart),
                     ms(done - stepped), ms(done - frameStart));
      }
#ifdef __EMSCRIPTEN__
      // The page counts the game's frames (its benchmark reads the rate and
      // the longest gap) and is told the safe area the frame was laid out in.
      const Rect safe = Screen::SafeArea();
      qr_browser_frame_done(safe.X, safe.Y, safe.Width, safe.Height);
#else
      // Paced by sleeping (a browser page is paced by its animation frames).
      if (!S.Offscreen) {
        int32_t fps = Time::TargetFps();
        auto period = std::chrono::duration<double>(1.0 / double(fps > 0 ? fps : 60));
        auto next = frameStart + std::chrono::duration_cast<Clock::duration>(period);
        std::this_thread::sleep_until(next);
      }
#endif
      return true;
    }
  };
#ifdef __EMSCRIPTEN__
  // The browser calls back once per animation frame and this call does not
  // return; the loop's state lives as long as the page.
  static Loop* running = nullptr;
  running = new Loop{s, engine, input, fixed, fixedDt, wantShots, frameLog, {}, {}};
  emscripten_set_main_loop(
      [] {
        if (!running->Step()) {
          emscripten_cancel_main_loop();
          OnBrowserRunEnded(running->Code);
        }
      },
      0, true);
  return 0;
#else
  Loop loop{s, engine, input, fixed, fixedDt, wantShots, frameLog, {}, {}};
  while (loop.Step()) {}
  if (frameLog && std::fclose(frameLog) != 0) {
    Log::Error("Frame log not written: " + s.Options.FrameLogPath);
    return 1;
  }
  return loop.Code;
#endif
}

}  // namespace engine
