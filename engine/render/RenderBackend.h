#pragma once
// Draws frames. A host owns one backend and calls RenderFrame after each engine
// step: the GL backend draws into its own framebuffer (so window, offscreen and
// screenshot pixels are the same), the null backend of headless runs only
// gathers the RenderQueue, which is what tests without pixels look at.
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Picture.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/ScreenQuad.h"

namespace engine {

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  // One frame of the loaded scenes for a target of size pixels, then the overlay.
  virtual void RenderFrame(glm::ivec2 size, const std::vector<ScreenQuad>& overlay) = 0;
  // Copies the last frame into out (top row first); false without pixels.
  virtual bool ReadPixels(Picture& out) = 0;
  const RenderQueue& LastQueue() const { return m_Queue; }

 protected:
  RenderQueue m_Queue;
};

class NullRenderBackend final : public RenderBackend {
 public:
  void RenderFrame(glm::ivec2 size, const std::vector<ScreenQuad>& overlay) override;
  bool ReadPixels(Picture&) override { return false; }
  size_t LastOverlaySize() const { return m_OverlaySize; }

 private:
  size_t m_OverlaySize = 0;
};

}  // namespace engine
