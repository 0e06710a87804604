/*
 * Reads the screen size from the frame's input and cuts stored edge insets from it to get the safe
 * area.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

#include "engine/core/Input.h"

namespace engine {
namespace {
float g_Top = 0.f, g_Bottom = 0.f, g_Left = 0.f, g_Right = 0.f;
}

float Screen::Width() { return Input::ScreenSize().x; }
float Screen::Height() { return Input::ScreenSize().y; }

Rect Screen::SafeArea() {
  float w = Width(), h = Height();
  float bottom = std::clamp(g_Bottom, 0.f, h);
  // Bottom is clamped first and top gets what remains, so the height can't go negative: at height
  // 100, bottom 80 and top 50 leave top 20 and height 0.
  float top = std::clamp(g_Top, 0.f, h - bottom);
  float left = std::clamp(g_Left, 0.f, w);
  float right = std::clamp(g_Right, 0.f, w - left);
  return Rect{left, bottom, w - left - right, h - bottom - top};
}

// Each call replaces all four insets.
void Screen::SetSafeInsets(float top, float bottom, float left, float right) {
  g_Top = std::max(0.f, top);
  g_Bottom = std::max(0.f, bottom);
  g_Left = std::max(0.f, left);
  g_Right = std::max(0.f, right);
}

}  // namespace engine
