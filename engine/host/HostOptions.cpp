#include "engine/host/HostOptions.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace engine {
namespace {

bool ToInt(const std::string& s, int64_t lo, int64_t hi, int64_t& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (*end != '\0' || errno != 0 || v < lo || v > hi) return false;
  out = v;
  return true;
}

bool ToFloat(const std::string& s, float& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  float v = std::strtof(s.c_str(), &end);
  if (*end != '\0') return false;
  out = v;
  return true;
}

bool SplitPair(const std::string& s, char sep, std::string& a, std::string& b) {
  size_t k = s.find(sep);
  if (k == std::string::npos) return false;
  a = s.substr(0, k);
  b = s.substr(k + 1);
  return true;
}

}  // namespace

bool HostOptions::WantsScreenshot(int64_t frame) const {
  if (ScreenshotEvery > 0 && frame % ScreenshotEvery == 0) return true;
  return std::find(ScreenshotAt.begin(), ScreenshotAt.end(), frame) != ScreenshotAt.end();
}

std::string HostOptions::ScreenshotPath(int64_t frame) const {
  char name[64];
  std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(frame));
  return (ScreenshotDir.empty() ? std::string(".") : ScreenshotDir) + "/" + name;
}

bool ParseHostOption(std::vector<std::string>& args, size_t& i, HostOptions& o, std::string& error) {
  error.clear();
  const std::string a = args[i];
  auto value = [&](std::string& out) {
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return false;
    }
    out = args[++i];
    return true;
  };
  auto fail = [&](const std::string& what) {
    error = "bad " + a + " '" + args[i] + "': " + what;
    return false;
  };
  std::string v;
  int64_t n = 0;
  if (a == "--fullscreen") {
    o.Fullscreen = true;
  } else if (a == "--headless") {
    o.Headless = true;
  } else if (a == "--offscreen") {
    o.Offscreen = true;
  } else if (a == "--simulate-notch") {
    o.NotchTop = HostOptions::SIMULATED_NOTCH_TOP;
    o.NotchBottom = HostOptions::SIMULATED_NOTCH_BOTTOM;
  } else if (a == "--width" || a == "--height") {
    if (!value(v)) return false;
    if (!ToInt(v, 16, 16384, n)) return fail("pixels from 16 to 16384");
    (a == "--width" ? o.Width : o.Height) = static_cast<int32_t>(n);
  } else if (a == "--size") {
    if (!value(v)) return false;
    std::string w, h;
    int64_t wn = 0, hn = 0;
    if (!SplitPair(v, 'x', w, h) || !ToInt(w, 16, 16384, wn) || !ToInt(h, 16, 16384, hn))
      return fail("WIDTHxHEIGHT in pixels");
    o.Width = static_cast<int32_t>(wn);
    o.Height = static_cast<int32_t>(hn);
  } else if (a == "--frames") {
    if (!value(v)) return false;
    if (!ToInt(v, 0, INT64_MAX, n)) return fail("a frame count, 0 or more");
    o.Frames = n;
  } else if (a == "--frame-time") {
    if (!value(v)) return false;
    float t = 0.f;
    if (!ToFloat(v, t) || !(t > 0.f && t <= 1.f)) return fail("seconds, 0 < t <= 1");
    o.FrameTime = t;
  } else if (a == "--seed") {
    if (!value(v)) return false;
    if (!ToInt(v, 0, 0xFFFFFFFFll, n)) return fail("an integer from 0 to 4294967295");
    o.Seed = static_cast<uint32_t>(n);
  } else if (a == "--screenshot-dir") {
    if (!value(v)) return false;
    if (v.empty()) return fail("a folder");
    o.ScreenshotDir = v;
  } else if (a == "--screenshot-every") {
    if (!value(v)) return false;
    if (!ToInt(v, 1, INT64_MAX, n)) return fail("a frame count, 1 or more");
    o.ScreenshotEvery = n;
  } else if (a == "--screenshot-at") {
    if (!value(v)) return false;
    std::stringstream ss(v);
    std::vector<int64_t> frames;
    for (std::string part; std::getline(ss, part, ',');) {
      if (!ToInt(part, 1, INT64_MAX, n)) return fail("frame numbers from 1, separated by commas");
      frames.push_back(n);
    }
    if (frames.empty()) return fail("frame numbers from 1, separated by commas");
    o.ScreenshotAt.insert(o.ScreenshotAt.end(), frames.begin(), frames.end());
  } else if (a == "--touch-script") {
    if (!value(v)) return false;
    if (v.empty()) return fail("a file");
    o.TouchScriptPath = v;
  } else if (a == "--msaa") {
    if (!value(v)) return false;
    if (v == "auto") {
      o.Msaa = HostOptions::MSAA_AUTO;
    } else {
      if (!ToInt(v, 0, 16, n) || (n != 0 && n != 1 && n != 2 && n != 4 && n != 8 && n != 16))
        return fail("samples: 0 (off), 2, 4, 8, 16 or auto");
      o.Msaa = static_cast<int32_t>(n);
    }
  } else if (a == "--notch") {
    if (!value(v)) return false;
    std::string t, b;
    float tf = 0.f, bf = 0.f;
    if (!SplitPair(v, ',', t, b) || !ToFloat(t, tf) || !ToFloat(b, bf) || tf < 0.f || bf < 0.f)
      return fail("TOP,BOTTOM in pixels");
    o.NotchTop = tf;
    o.NotchBottom = bf;
  } else {
    return false;
  }
  return true;
}

const char* HostOptionsUsage() {
  return "  --width N, --height N, --size WxH  frame size in pixels (default 540x960)\n"
         "  --fullscreen                       fullscreen window\n"
         "  --headless                         no window, no GL (null renderer)\n"
         "  --offscreen                        render with Mesa without a display\n"
         "  --frames N                         stop after N frames (0: until closed; headless 300)\n"
         "  --frame-time T                     fixed seconds per frame (headless/offscreen default 1/30)\n"
         "  --seed S                           random seed (default 1)\n"
         "  --screenshot-dir DIR               folder for screenshots (default screenshots)\n"
         "  --screenshot-every N               save a PNG every N frames\n"
         "  --screenshot-at F[,F...]           save a PNG at these frames\n"
         "  --touch-script PATH                replay scripted touches and keys\n"
         "  --simulate-notch                   phone-like safe area (88 px top, 68 px bottom)\n"
         "  --notch TOP,BOTTOM                 safe area inset by these pixels\n"
         "  --msaa N|auto                      anti-aliasing samples: 0 off, 2, 4, 8 (auto: off on a\n"
         "                                     software rasteriser, 4 on a GPU)\n";
}

}  // namespace engine
