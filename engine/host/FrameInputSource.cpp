/*
 * Supplies touch-script input for a frame, stamped with the screen size and the orientation that
 * its shape implies.
 */
#include "engine/host/FrameInputSource.h"

namespace engine {

FrameInputSource::FrameInputSource(const std::string& scriptPath) {
  if (!scriptPath.empty()) m_Script = TouchScript::Load(scriptPath);
}

// Requires HasScript(): the optional is dereferenced unchecked, and an empty script path leaves it
// unset.
InputFrame FrameInputSource::ScriptedFrame(int64_t frame, glm::vec2 screenSize) {
  InputFrame f = m_Script->FrameInput(frame, screenSize);
  f.ScreenSize = screenSize;
  f.Orientation = OrientationOf(screenSize);
  return f;
}

DeviceOrientation FrameInputSource::OrientationOf(glm::vec2 size) {
  if (size.x <= 0.f || size.y <= 0.f || size.x == size.y) return DeviceOrientation::Unknown;
  return size.y > size.x ? DeviceOrientation::Portrait : DeviceOrientation::LandscapeLeft;
}

}  // namespace engine
