/*
 * Keeps one process-wide vibration callback and forwards pulses to it, clamping strength to 0..1
 * first and dropping pulses whose duration is zero or negative.
 */
#include "engine/core/Haptics.h"

#include <algorithm>

namespace engine {
namespace {
Haptics::Backend& Current() {
  static Haptics::Backend backend;
  return backend;
}
}  // namespace

void Haptics::SetBackend(Backend backend) { Current() = std::move(backend); }
bool Haptics::HasBackend() { return bool(Current()); }
void Haptics::Pulse(float strength, int32_t milliseconds) {
  if (Current() && milliseconds > 0) Current()(std::clamp(strength, 0.f, 1.f), milliseconds);
}

}  // namespace engine
