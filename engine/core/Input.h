#pragma once
// Touches, keys and the device orientation for the current frame. A host (window,
// headless script, test) fills an InputFrame before each frame; game code reads
// through the static queries. Positions are in pixels, origin bottom-left.
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <set>
#include <vector>

namespace engine {

enum class Key : int32_t { None, A, B, D, S, W, R, P, Escape, Space, Return, Left, Right, Up, Down, F1, F2, F3 };

enum class TouchState : int32_t { Down, Moving, Held, Up, Cancelled };

enum class DeviceOrientation : int32_t {
  Unknown,
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  FaceUp,
  FaceDown
};

struct Touch {
  int32_t FingerId = 0;
  glm::vec2 Position{0.f};
  glm::vec2 Delta{0.f};
  TouchState State = TouchState::Down;
};

struct InputFrame {
  std::vector<Touch> Touches;  // touches present this frame (Ended ones included once)
  std::set<Key> KeysDown;      // went down this frame
  std::set<Key> KeysHeld;      // held this frame
  std::set<Key> KeysUp;        // released this frame
  DeviceOrientation Orientation = DeviceOrientation::Unknown;
  glm::vec2 ScreenSize{540.f, 960.f};
  bool LeftApp = false;  // the window lost the focus or the page was hidden this frame
};

class Input {
 public:
  static int32_t TouchCount();
  static Touch TouchAt(int32_t index);  // a default Touch when out of range
  static bool KeyPressed(Key key);
  static bool KeyHeld(Key key);
  static bool KeyReleased(Key key);
  static DeviceOrientation Orientation();
  static glm::vec2 ScreenSize();
  // The player left the game this frame (another window took the focus, the
  // window was minimised, the page was hidden).
  static bool LeftApp();

  // Host side: the frame's input, read until the next SetFrame. The frame
  // filter (when set) sees and may change every frame first: a player bot or
  // a replay adds its touches there, through the same path a finger takes.
  static void SetFrame(InputFrame frame);
  using FrameFilter = std::function<void(InputFrame&)>;
  static void SetFrameFilter(FrameFilter filter);
  static const InputFrame& Frame();
};

// Turns "finger held at position p" samples into touches with phase and delta,
// the way a touch screen reports them. Hosts and scripts feed it once per frame.
class TouchTracker {
 public:
  // down: whether touch 0 is held this frame, at position.
  void Sample(bool down, glm::vec2 position, InputFrame& out);

 private:
  bool m_WasDown = false;
  glm::vec2 m_Last{0.f};
};

}  // namespace engine
