#pragma once
// The OpenGL 3.3 core renderer (shaders kept GLES 3.0 compatible). Needs a
// current GL context when it is created, used and destroyed; the host owns the
// context. Each frame is drawn into an off-screen framebuffer of the target
// size: PresentToDefaultFramebuffer blits it to the window, ReadPixels reads it
// for screenshots, so both see the same pixels.
//
// Meshes and pictures are uploaded on first use and again when their revision
// changes; uploads whose source is gone are dropped every few frames.
#include <memory>
#include <unordered_map>

#include "engine/render/RenderBackend.h"

namespace engine {

class GlRenderBackend final : public RenderBackend {
 public:
  GlRenderBackend();
  ~GlRenderBackend() override;
  GlRenderBackend(const GlRenderBackend&) = delete;
  GlRenderBackend& operator=(const GlRenderBackend&) = delete;

  void RenderFrame(glm::ivec2 size, const std::vector<ScreenQuad>& overlay) override;
  bool ReadPixels(Picture& out) override;
  // Blits the last frame to framebuffer 0 of a drawable of windowSize pixels.
  void PresentToDefaultFramebuffer(glm::ivec2 windowSize);
  // Waits for the GPU (benchmarks time whole frames with it).
  void Finish();

  int32_t LastDrawCalls() const { return m_DrawCalls; }

 private:
  struct Impl;
  std::unique_ptr<Impl> m_Impl;
  int32_t m_DrawCalls = 0;
};

}  // namespace engine
