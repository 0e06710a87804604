#pragma once
// Steps a game at its own frame rate from callbacks that come at the display's
// rate (a browser's animation frames: 60, 90, 120 a second or more). Due(now,
// fps) says whether this callback runs a game frame: at most one per call, on
// average fps a second on any faster display, never two to catch up (a stalled
// page resumes at its rate; the engine's own step cap covers the lost time).
// A callback a little early (by less than an eighth of a game frame) counts as on
// time, so a 60 Hz display steps every second callback despite its jitter.
#include <cstdint>

namespace engine {

class FramePacer {
 public:
  bool Due(double nowSeconds, int32_t fps);

 private:
  double m_Next = -1.0;  // when the next game frame is due; before the first call: now
};

}  // namespace engine
