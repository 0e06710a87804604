#pragma once
// Scripted input for headless and offscreen runs, so that a run can be replayed.
// A script is text, one command a line, '#' starts a comment:
//   <frame> down <x> <y>     finger 0 goes down (pixels, origin bottom-left)
//   <frame> move <x> <y>     finger 0 moves (held)
//   <frame> up               finger 0 lifts
//   <frame> key <NAME>       a key goes down in that frame (A, B, D, Escape, Space, Left, Right, ...)
//   <frame> hold <NAME> <n>  a key is held for n frames from that frame
//   <frame> leave            the player leaves the game (the window loses the focus)
// Frames count from 1. Between commands the finger keeps its last state.
// Frames and hold counts go up to MAX_FRAME (beyond half a year at 60 frames
// a second), so that every frame sum stays far inside the integer range.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Input.h"

namespace engine {

class TouchScript {
 public:
  static constexpr int64_t MAX_FRAME = 1'000'000'000;
  static constexpr size_t MAX_SCRIPT_BYTES = size_t(16) << 20;

  // Throws std::runtime_error naming the line on a malformed script.
  static TouchScript Parse(const std::string& text);
  // Throws std::runtime_error naming the path when the file is missing, is
  // not a regular file or is larger than MAX_SCRIPT_BYTES.
  static TouchScript Load(const std::string& path);
  static std::optional<Key> KeyFromName(const std::string& name);

  // The input of the given frame; frames must be asked in increasing order.
  InputFrame FrameInput(int64_t frame, glm::vec2 screenSize);
  int64_t LastFrame() const { return m_LastFrame; }

 private:
  struct Command {
    enum class Kind { Down, Move, Up, Key, Hold, Leave } kind;
    glm::vec2 Position{0.f};
    engine::Key PressedKey = engine::Key::None;
    int32_t Frames = 1;
  };
  std::multimap<int64_t, Command> m_Commands;
  std::vector<std::pair<Key, int64_t>> m_Held;  // key, last frame held
  TouchTracker m_Tracker;
  bool m_Down = false;
  glm::vec2 m_Position{0.f};
  int64_t m_LastFrame = 0;
};

}  // namespace engine
