#pragma once
// Shared by the fuzz targets: the input as text, and a silent log (a sink that
// drops every line keeps stderr quiet and memory flat over millions of runs).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"

namespace fuzzsupport {

inline void SilenceLog() {
  static const int32_t sink = engine::Log::AddSink([](engine::LogLevel, const std::string&) {});
  (void)sink;
}

inline std::string Text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzzsupport
