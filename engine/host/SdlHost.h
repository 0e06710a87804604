#pragma once
// The host with a GL context through SDL2: a resizable window (default 540x960,
// portrait) or, offscreen, SDL's offscreen video driver on Mesa with no display.
// Per frame: SDL events become the InputFrame (the mouse with its button held is
// touch 0, real touches are further touches, keys feed the key queries), the
// engine steps, the frame is drawn into the renderer's framebuffer, saved as a
// PNG when a screenshot is due, and shown. Windows step by real time and pace to
// the target frame rate; offscreen runs step by the fixed frame time.
#include "engine/core/Engine.h"
#include "engine/host/FrameInputSource.h"
#include "engine/host/HostOptions.h"

namespace engine {

class SdlHost {
 public:
  SdlHost(const HostOptions& options, bool offscreen);
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  // Opens the window and GL context; false (with the reason logged) on failure.
  bool Open();
  int Run(Engine& engine, FrameInputSource& input);

 private:
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
};

}  // namespace engine
