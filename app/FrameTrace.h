#pragma once
// The frame trace (--trace FILE): one JSON line per frame, written when the
// frame's late pass is over (what is drawn), flushed line by line:
//   {"frame":F,"time":T,"camera":{"position":[x,y,z],"forward":[..],"up":[..],
//    "fov_y":deg,"aspect":a},"runner":{"position":[..],"forward":[..],"up":[..]}}
// The camera is the one drawn last, its vertical field of view the one drawn
// for the screen's aspect (the screen the host reports: --size headless too);
// the runner is its visible model. A part that does not exist is left out.
// Numbers come from the game's state only: headless runs trace the same bytes.
#include <cstdio>
#include <string>

#include "engine/core/OutputFile.h"

namespace engine {
class Engine;
}

namespace app {

// Opens (truncating) the trace at path; false with a reason (and, when asked,
// the kind of refusal) when the file cannot be opened. InstallFrameTrace then
// writes it from engine's frames.
bool OpenFrameTrace(const std::string& path, std::string& error, engine::OutputFile::Fault* fault = nullptr);
void InstallFrameTrace(engine::Engine& engine);
// Why a write to the trace failed (the trace was closed then); empty while
// every line went out.
const std::string& FrameTraceError();

}  // namespace app
