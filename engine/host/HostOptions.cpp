/*
 * Turns command-line text into a HostOptions and answers the hosts' questions about screenshots.
 * HostOptionTable ties each option to a field or to a parser below, which returns an empty string
 * on success and otherwise the form it accepts. The parsers read into locals and touch the options
 * only once the whole value is valid, so a refused value changes nothing. Conflicts between
 * options are left to CheckHostOptions, because arguments may come in any order.
 */
#include "engine/host/HostOptions.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace engine {
namespace {

// Shared by --width, --height and --size, so both ways of giving a size accept the same range.
constexpr int64_t MIN_PIXELS = 16;
constexpr int64_t MAX_PIXELS = 16384;

// Cuts at the first separator only; any later one stays in b. "540x960x2" gives "540" and "960x2",
// and the number reader then refuses the second part.
bool SplitPair(const std::string& s, char sep, std::string& a, std::string& b) {
  size_t k = s.find(sep);
  if (k == std::string::npos) return false;
  a = s.substr(0, k);
  b = s.substr(k + 1);
  return true;
}

std::string Size(const std::string& v, HostOptions& o) {
  std::string w, h;
  int64_t wn = 0, hn = 0;
  if (!SplitPair(v, 'x', w, h) || !ParseInt(w, MIN_PIXELS, MAX_PIXELS, wn) || !ParseInt(h, MIN_PIXELS, MAX_PIXELS, hn))
    return "WIDTHxHEIGHT in pixels";
  o.Width = static_cast<int32_t>(wn);
  o.Height = static_cast<int32_t>(hn);
  return "";
}

std::string FrameTime(const std::string& v, HostOptions& o) {
  float t = 0.f;
  // Written as a negated range so that a NaN, which fails every comparison, would be refused too.
  if (!ParseFloat(v, t) || !(t > 0.f && t <= 1.f)) return "seconds, 0 < t <= 1";
  o.FrameTime = t;
  return "";
}

std::string Seed(const std::string& v, HostOptions& o) {
  int64_t n = 0;
  // The range is exactly that of uint32_t, so the cast below loses nothing.
  if (!ParseInt(v, 0, 0xFFFFFFFFll, n)) return "a whole number from 0 to 4294967295";
  o.Seed = static_cast<uint32_t>(n);
  // Seed is 1 by default, so its value alone cannot tell an explicit "--seed 1" from no option.
  o.SeedGiven = true;
  return "";
}

std::string ScreenshotAt(const std::string& v, HostOptions& o) {
  std::stringstream ss(v);
  std::vector<int64_t> frames;
  int64_t n = 0;
  for (std::string part; std::getline(ss, part, ',');) {
    if (!ParseInt(part, 1, INT64_MAX, n)) return "frame numbers from 1, separated by commas";
    frames.push_back(n);
  }
  // getline yields no empty part after a final comma, so "10,20," would otherwise pass as 10 and
  // 20. Testing frames first also keeps back() off an empty string.
  if (frames.empty() || v.back() == ',') return "frame numbers from 1, separated by commas";
  // Appends, so repeated options add up: "5" and then "9,12" leaves 5, 9, 12.
  o.ScreenshotAt.insert(o.ScreenshotAt.end(), frames.begin(), frames.end());
  return "";
}

std::string Notch(const std::string& v, HostOptions& o) {
  std::string t, b;
  float tf = 0.f, bf = 0.f;
  if (!SplitPair(v, ',', t, b) || !ParseFloat(t, tf) || !ParseFloat(b, bf) || tf < 0.f || bf < 0.f)
    return "TOP,BOTTOM in pixels";
  o.NotchTop = tf;
  o.NotchBottom = bf;
  return "";
}

std::string Msaa(const std::string& v, HostOptions& o) {
  int64_t n = 0;
  if (v == "auto") {
    // The marker is -1, outside the 0 to 16 accepted as a number, so no typed count can be taken
    // for auto.
    o.Msaa = HostOptions::MSAA_AUTO;
  } else if (ParseInt(v, 0, 16, n) && (n == 0 || n == 1 || n == 2 || n == 4 || n == 8 || n == 16)) {
    o.Msaa = static_cast<int32_t>(n);
  } else {
    return "samples: 0 (off), 2, 4, 8, 16 or auto";
  }
  return "";
}

}  // namespace

bool HostOptions::WantsScreenshot(int64_t frame) const {
  // Zero means no interval, and testing it first also keeps the remainder from dividing by zero.
  // With 10, frames 10, 20, 30 match.
  if (ScreenshotEvery > 0 && frame % ScreenshotEvery == 0) return true;
  return std::find(ScreenshotAt.begin(), ScreenshotAt.end(), frame) != ScreenshotAt.end();
}

bool HostOptions::WantsScreenshots() const { return ScreenshotEvery > 0 || !ScreenshotAt.empty(); }

std::string HostOptions::ScreenshotPath(int64_t frame) const {
  char name[64];
  // Padding to six digits keeps names in frame order when sorted, up to frame 999999: frame 42
  // becomes frame_000042.png. Longer numbers widen the name and still fit the buffer.
  std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(frame));
  // Without the "." an empty folder would put the file in the filesystem root.
  return (ScreenshotDir.empty() ? std::string(".") : ScreenshotDir) + "/" + name;
}

CommandTable HostOptionTable(HostOptions& o) {
  using V = const std::string&;
  return {
      IntOption("--width", "N", "frame width in pixels (default 540)", MIN_PIXELS, MAX_PIXELS, o.Width),
      IntOption("--height", "N", "frame height in pixels (default 960)", MIN_PIXELS, MAX_PIXELS, o.Height),
      ValueOption("--size", "WxH", "frame size in pixels", [&o](V v) { return Size(v, o); }),
      SwitchOption("--fullscreen", "fullscreen window", o.Fullscreen),
      SwitchOption("--headless", "no window, no GL (null renderer)", o.Headless),
      SwitchOption("--offscreen", "render with Mesa without a display", o.Offscreen),
      IntOption("--frames", "N", "stop after N frames (0: until closed; headless 300)", 0, INT64_MAX, o.Frames),
      ValueOption("--frame-time", "T", "fixed seconds per frame (headless/offscreen default 1/30)",
                  [&o](V v) { return FrameTime(v, o); }),
      ValueOption("--seed", "S", "random seed (default: 1 headless, from the clock otherwise)",
                  [&o](V v) { return Seed(v, o); }),
      TextOption("--screenshot-dir", "DIR", "folder for screenshots (default screenshots)", o.ScreenshotDir),
      IntOption("--screenshot-every", "N", "save a PNG every N frames", 1, INT64_MAX, o.ScreenshotEvery),
      ValueOption("--screenshot-at", "F[,F...]", "save a PNG at these frames (repeatable)",
                  [&o](V v) { return ScreenshotAt(v, o); }),
      TextOption("--touch-script", "PATH", "replay scripted touches and keys", o.TouchScriptPath),
      TextOption("--frame-log", "FILE",
                 "write each frame's wall time (step, drawing, whole frame in ms; each frame waits for its "
                 "drawing) to FILE",
                 o.FrameLogPath),
      SwitchOption("--simulate-notch", "phone-like safe area (88 px top, 68 px bottom)",
                   [&o] {
                     // Writes the same two fields as --notch, so the later of the two options
                     // wins.
                     o.NotchTop = HostOptions::SIMULATED_NOTCH_TOP;
                     o.NotchBottom = HostOptions::SIMULATED_NOTCH_BOTTOM;
                   }),
      ValueOption("--notch", "TOP,BOTTOM", "safe area inset by these pixels", [&o](V v) { return Notch(v, o); }),
      ValueOption("--msaa", "N|auto",
                  "anti-aliasing samples: 0 off, 2, 4, 8 (default auto: off on a software "
                  "rasteriser, 4 on a GPU)",
                  [&o](V v) { return Msaa(v, o); }),
  };
}

std::string CheckHostOptions(const HostOptions& o) {
  if (o.Headless && o.Offscreen) return "--headless and --offscreen exclude each other";
  if (o.Headless && o.WantsScreenshots()) return "screenshots need a renderer: use --offscreen instead of --headless";
  if (o.Headless && !o.FrameLogPath.empty())
    return "a frame log needs a renderer: use --offscreen instead of --headless";
  return "";
}

}  // namespace engine
