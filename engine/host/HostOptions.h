#pragma once
// How the game is hosted: in a window (default), offscreen with Mesa and no
// display (screenshots for CI and reviewers), or headless with no window, no GL
// and a fixed frame time. The executable parses its command line with
// ParseHostOption, then calls RunHost (Host.h).
//
// Options (ParseHostOption consumes one, with its value):
//   --width N, --height N, --size WxH   window / frame size in pixels (540x960)
//   --fullscreen                        desktop fullscreen window
//   --headless                          no window, null renderer
//   --offscreen                         render with Mesa without a display
//   --frames N                          stop after N frames (0: until the window
//                                       closes; headless: 300)
//   --frame-time T                      fixed seconds per frame (headless and
//                                       offscreen default 1/30; windows use real time)
//   --seed S                            seed of engine::Random (default 1)
//   --screenshot-dir DIR                where screenshots go ("screenshots")
//   --screenshot-every N                a PNG every N frames
//   --screenshot-at F[,F...]            a PNG at these frames (repeatable)
//   --touch-script PATH                 scripted touches and keys (TouchScript)
//   --simulate-notch                    a phone-like safe area (88 px top, 68 px bottom)
//   --notch TOP,BOTTOM                  a safe area inset by these pixels
//   --msaa N|auto                       anti-aliasing samples (0 off, 2, 4, 8; auto:
//                                       off on a software rasteriser, 4 on a GPU)
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct HostOptions {
  int32_t Width = 540;
  int32_t Height = 960;
  bool Fullscreen = false;
  bool Headless = false;
  bool Offscreen = false;
  int64_t Frames = 0;
  float FrameTime = 0.f;  // 0: the default of the host
  uint32_t Seed = 1;
  std::string ScreenshotDir = "screenshots";
  int64_t ScreenshotEvery = 0;
  std::vector<int64_t> ScreenshotAt;
  std::string TouchScriptPath;
  float NotchTop = 0.f;
  float NotchBottom = 0.f;
  int32_t Msaa = MSAA_AUTO;

  static constexpr int32_t MSAA_AUTO = -1;

  static constexpr float DEFAULT_FIXED_FRAME_TIME = 1.f / 30.f;
  static constexpr int64_t DEFAULT_HEADLESS_FRAMES = 300;
  static constexpr float SIMULATED_NOTCH_TOP = 88.f;
  static constexpr float SIMULATED_NOTCH_BOTTOM = 68.f;

  // Whether frame (counted from 1) is to be saved as a screenshot.
  bool WantsScreenshot(int64_t frame) const;
  // The path of that frame's screenshot.
  std::string ScreenshotPath(int64_t frame) const;
};

// If args[i] is a host option, consumes it (and its value, advancing i to the
// last consumed element) and returns true. Returns false with error empty when
// args[i] is not a host option; false with error set when it is one but its
// value is missing or malformed.
bool ParseHostOption(std::vector<std::string>& args, size_t& i, HostOptions& options, std::string& error);
// The option lines for a usage text.
const char* HostOptionsUsage();

}  // namespace engine
