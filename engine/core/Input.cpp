/*
 * Stores one process-wide input frame that the static queries read until SetFrame replaces it. A
 * TouchTracker can append the touch to a frame being built, and SetFrame then runs the filter on
 * it before storing it.
 */
#include "engine/core/Input.h"

namespace engine {
namespace {
InputFrame g_Frame;
}
int32_t Input::TouchCount() { return static_cast<int32_t>(g_Frame.Touches.size()); }
Touch Input::TouchAt(int32_t i) {
  if (i < 0 || i >= TouchCount()) return Touch{};
  return g_Frame.Touches[static_cast<size_t>(i)];
}
bool Input::KeyPressed(Key k) { return g_Frame.KeysDown.count(k) != 0; }
// A key that went down this frame counts as held even when KeysHeld lacks it.
bool Input::KeyHeld(Key k) { return g_Frame.KeysHeld.count(k) != 0 || KeyPressed(k); }
bool Input::KeyReleased(Key k) { return g_Frame.KeysUp.count(k) != 0; }
DeviceOrientation Input::Orientation() { return g_Frame.Orientation; }
glm::vec2 Input::ScreenSize() { return g_Frame.ScreenSize; }
bool Input::LeftApp() { return g_Frame.LeftApp; }
Input::FrameFilter& Filter() {
  static Input::FrameFilter filter;
  return filter;
}
void Input::SetFrame(InputFrame f) {
  // Queries made from inside the filter still see the previous frame, because f is stored only
  // afterwards.
  if (Filter()) Filter()(f);
  g_Frame = std::move(f);
}
void Input::SetFrameFilter(FrameFilter filter) { Filter() = std::move(filter); }
const InputFrame& Input::Frame() { return g_Frame; }

// Samples held at (10,10), held at (10,14), then not held give Down with zero delta, Moving with
// (0,4), and Up at (10,14).
void TouchTracker::Sample(bool down, glm::vec2 position, InputFrame& out) {
  if (down) {
    Touch t;
    t.FingerId = 0;
    t.Position = position;
    if (!m_WasDown) {
      t.State = TouchState::Down;
      t.Delta = glm::vec2(0.f);
    } else {
      t.Delta = position - m_Last;
      t.State = (t.Delta == glm::vec2(0.f)) ? TouchState::Held : TouchState::Moving;
    }
    out.Touches.push_back(t);
    m_Last = position;
  } else if (m_WasDown) {
    Touch t;
    t.Position = m_Last;
    t.State = TouchState::Up;
    out.Touches.push_back(t);
  }
  m_WasDown = down;
}

}  // namespace engine
