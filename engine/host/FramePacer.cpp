#include "engine/host/FramePacer.h"

namespace engine {

bool FramePacer::Due(double now, int32_t fps) {
  if (fps <= 0) return true;  // no target: every callback
  const double period = 1.0 / double(fps);
  if (m_Next < 0.0) m_Next = now;
  if (now < m_Next - period * 0.125) return false;
  m_Next += period;
  // Fallen more than a frame behind (a hidden tab, a long stall): start the
  // schedule again from now instead of running the missed frames.
  if (m_Next < now) m_Next = now + period;
  return true;
}

}  // namespace engine
