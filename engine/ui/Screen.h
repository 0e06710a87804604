#pragma once
// The screen as the user interface sees it: the resolution (what the host put
// into this frame's input) and the safe area, the part not covered by notches or
// rounded corners. On desktop the safe area is the whole window; a simulated
// notch (host option) insets it so the phone layout can be tried on a desktop.
#include "engine/ui/Rect.h"

namespace engine {

class Screen {
 public:
  static float Width();
  static float Height();
  static Rect SafeArea();
  // Insets in pixels from the top, bottom, left and right edges (all 0: no
  // notch): the ones the device reports (a browser page's safe-area insets; a
  // phone held sideways has its notch at the left or right)...
  static void SetSafeInsets(float top, float bottom, float left = 0.f, float right = 0.f);
  // ... or a simulated notch (top and bottom, from a host option).
  static void SetSimulatedNotch(float top, float bottom) { SetSafeInsets(top, bottom); }
};

}  // namespace engine
