#include "engine/core/Input.h"

namespace engine {
namespace {
InputFrame g_Frame;
}
int32_t Input::TouchCount() { return static_cast<int32_t>(g_Frame.touches.size()); }
Touch Input::TouchAt(int32_t i) {
  if (i < 0 || i >= TouchCount()) return Touch{};
  return g_Frame.touches[static_cast<size_t>(i)];
}
bool Input::KeyPressed(Key k) { return g_Frame.keysDown.count(k) != 0; }
bool Input::KeyHeld(Key k) { return g_Frame.keysHeld.count(k) != 0 || KeyPressed(k); }
bool Input::KeyReleased(Key k) { return g_Frame.keysUp.count(k) != 0; }
DeviceOrientation Input::Orientation() { return g_Frame.orientation; }
glm::vec2 Input::ScreenSize() { return g_Frame.screenSize; }
void Input::SetFrame(InputFrame f) { g_Frame = std::move(f); }
const InputFrame& Input::Frame() { return g_Frame; }

void TouchTracker::Sample(bool down, glm::vec2 position, InputFrame& out) {
  if (down) {
    Touch t;
    t.fingerId = 0;
    t.position = position;
    if (!m_WasDown) {
      t.phase = TouchState::Down;
      t.deltaPosition = glm::vec2(0.f);
    } else {
      t.deltaPosition = position - m_Last;
      t.phase = (t.deltaPosition == glm::vec2(0.f)) ? TouchState::Held : TouchState::Moving;
    }
    out.touches.push_back(t);
    m_Last = position;
  } else if (m_WasDown) {
    Touch t;
    t.position = m_Last;
    t.phase = TouchState::Up;
    out.touches.push_back(t);
  }
  m_WasDown = down;
}

}  // namespace engine
