#pragma once
// The host of headless runs: no window, no GL (the null renderer gathers each
// frame so that rendering code still runs), a fixed frame time, scripted input.
// Works on machines with no display or GL at all.
#include "engine/core/Engine.h"
#include "engine/host/FrameInputSource.h"
#include "engine/host/HostOptions.h"

namespace engine {

class HeadlessHost {
 public:
  explicit HeadlessHost(const HostOptions& options) : m_Options(options) {}
  int Run(Engine& engine, FrameInputSource& input);

 private:
  HostOptions m_Options;
};

}  // namespace engine
