#pragma once
// Runs the game: creates the Engine (seeded), adds the user interface event
// system, calls setup (which registers the scenes and loads the first one), then
// drives frames with the host the options choose until the frame count is
// reached or the window closes. Returns the process exit code: 0 on a normal
// end, 1 when a requested screenshot cannot be written (the run stops there),
// 2 for options that do not fit together (CheckHostOptions) or a bad touch
// script, 3 when no window or GL context can be made.
#include <functional>

#include "engine/core/Engine.h"
#include "engine/host/HostOptions.h"

namespace engine {

int RunHost(const HostOptions& options, const std::function<void(Engine&)>& setup);

}  // namespace engine
