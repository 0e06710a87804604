/*
 * Gathers the queue for a frame and keeps only the overlay's count.
 */
#include "engine/render/RenderBackend.h"

namespace engine {

void NullRenderBackend::RenderFrame(glm::ivec2 size, const std::vector<ScreenQuad>& overlay) {
  m_Queue.Build(size);
  m_OverlaySize = overlay.size();
}

}  // namespace engine
