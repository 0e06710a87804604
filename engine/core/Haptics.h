#pragma once
// A short vibration of the device in the player's hand: a game controller's
// rumble on desktop, the browser's vibration call on a phone. The host puts
// in what its platform has (SetBackend); without one a pulse does nothing.
// Strength runs from 0 to 1.
#include <cstdint>
#include <functional>

namespace engine {

class Haptics {
 public:
  using Backend = std::function<void(float strength, int32_t milliseconds)>;
  static void SetBackend(Backend backend);
  static bool HasBackend();
  static void Pulse(float strength, int32_t milliseconds);
};

}  // namespace engine
