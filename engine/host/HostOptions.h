#pragma once
// How the game is hosted: in a window (default), offscreen with Mesa and no
// display (screenshots for CI and reviewers), or headless with no window, no GL
// and a fixed frame time. An executable parses its command line through
// HostOptionTable (plus entries of its own, see CommandLine.h), then calls
// RunHost (Host.h). The table is the list of options and their help.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/host/CommandLine.h"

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
  bool SeedGiven = false;  // --seed was on the command line
  std::string ScreenshotDir = "screenshots";
  int64_t ScreenshotEvery = 0;
  std::vector<int64_t> ScreenshotAt;
  std::string TouchScriptPath;
  // With a renderer: each frame's wall time in milliseconds (engine step,
  // drawing and waiting for it to finish), one line per frame.
  std::string FrameLogPath;
  float NotchTop = 0.f;
  float NotchBottom = 0.f;
  int32_t Msaa = MSAA_AUTO;  // anti-aliasing samples; 0 off

  static constexpr int32_t MSAA_AUTO = -1;  // off on a software rasteriser, 4 on a GPU

  static constexpr float DEFAULT_FIXED_FRAME_TIME = 1.f / 30.f;
  static constexpr int64_t DEFAULT_HEADLESS_FRAMES = 300;
  static constexpr float SIMULATED_NOTCH_TOP = 88.f;
  static constexpr float SIMULATED_NOTCH_BOTTOM = 68.f;

  // Whether frame (counted from 1) is to be saved as a screenshot.
  bool WantsScreenshot(int64_t frame) const;
  // Whether any screenshot is asked for.
  bool WantsScreenshots() const;
  // The path of that frame's screenshot.
  std::string ScreenshotPath(int64_t frame) const;
};

// The host's command-line options, applied to options. The table refers to
// options: keep it alive while parsing.
CommandTable HostOptionTable(HostOptions& options);
// Checks that do not belong to one option: "" when the options fit together.
std::string CheckHostOptions(const HostOptions& options);

}  // namespace engine
