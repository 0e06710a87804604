#pragma once
// Where a host's per-frame input comes from when a touch script is given, and
// the parts of InputFrame every host fills the same way: the screen size and the
// device orientation read from the frame's shape (portrait when taller than
// wide, landscape when wider, undetermined when square or unknown).
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Input.h"
#include "engine/core/TouchScript.h"

namespace engine {

class FrameInputSource {
 public:
  // Loads the script if path is not empty; throws std::runtime_error on a bad one.
  explicit FrameInputSource(const std::string& scriptPath);

  bool HasScript() const { return m_Script.has_value(); }
  // The scripted input of frame (from 1); call with increasing frames.
  InputFrame ScriptedFrame(int64_t frame, glm::vec2 screenSize);

  static DeviceOrientation OrientationOf(glm::vec2 size);

 private:
  std::optional<TouchScript> m_Script;
};

}  // namespace engine
