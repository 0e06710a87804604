// Scripted touches: any bytes are parsed as a script; a malformed one may only
// throw its error, a good one is played for its first frames.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "FuzzSupport.h"
#include "engine/core/TouchScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    engine::TouchScript script = engine::TouchScript::Parse(fuzzsupport::Text(data, size));
    const int64_t last = std::min<int64_t>(script.LastFrame(), 64);
    for (int64_t frame = 1; frame <= last; ++frame) script.FrameInput(frame, {720.f, 1280.f});
  } catch (const std::runtime_error&) {}
  return 0;
}
