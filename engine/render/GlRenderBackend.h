#pragma once
// The OpenGL 3.3 core renderer (shaders kept GLES 3.0 compatible). Needs a
// current GL context when it is created, used and destroyed; the host owns the
// context. Each frame is drawn into an off-screen framebuffer of the target
// size (multisampled when anti-aliasing is on): PresentToDefaultFramebuffer
// blits it to the window, ReadPixels reads it for screenshots, so both see the
// same pixels.
//
// A frame: clear; opaque batches nearest first, lit per vertex (hemisphere
// ambient, the sun, a soft shoulder so nothing clips to white) and fogged; the
// shadow decals; the sky gradient behind everything; transparent items back to
// front (each particle effect in one instanced draw); the overlay with rounded,
// shadowed panels. Each kind of surface has its own compiled shader variant.
//
// Meshes and pictures are uploaded on first use and again when their revision
// changes; uploads whose source is gone are dropped every few frames.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/RenderBackend.h"

namespace engine {

class GlRenderBackend final : public RenderBackend {
 public:
  // samples: anti-aliasing samples per pixel (0 or 1: off); AUTO_SAMPLES picks
  // DefaultSamples().
  static constexpr int32_t AUTO_SAMPLES = -1;
  // Who makes a picture's mipmap levels when it is uploaded: the driver
  // (glGenerateMipmap) or the CPU (NextMipLevel, the same filter). Auto: the
  // CPU on a software rasteriser, where the driver takes milliseconds for one
  // picture (a stalled frame whenever a new board or label appears).
  enum class MipmapMaker : int32_t { Auto, Driver, Cpu };
  explicit GlRenderBackend(int32_t samples = AUTO_SAMPLES, MipmapMaker mipmaps = MipmapMaker::Auto);
  ~GlRenderBackend() override;
  GlRenderBackend(const GlRenderBackend&) = delete;
  GlRenderBackend& operator=(const GlRenderBackend&) = delete;

  // Off on a software rasteriser (every sample costs the CPU), 4 on a GPU.
  static int32_t DefaultSamples();
  // Whether the current context draws on the CPU (Mesa's llvmpipe and the like).
  static bool SoftwareRasteriser();
  // The current context's renderer as the driver names it. In a browser the
  // plain name is masked ("WebKit WebGL"): the unmasked one where the browser
  // gives it, the masked one otherwise.
  static std::string RendererName();
  // Whether a renderer of that name is a software rasteriser (SwiftShader,
  // llvmpipe, softpipe, swrast), however the name is dressed.
  static bool IsSoftwareRendererName(std::string_view name);
  // The samples in use (what the driver granted; 0 when off).
  int32_t Samples() const;

  void RenderFrame(glm::ivec2 size, const std::vector<ScreenQuad>& overlay) override;
  bool ReadPixels(Picture& out) override;
  // Blits the last frame to framebuffer 0 of a drawable of windowSize pixels.
  void PresentToDefaultFramebuffer(glm::ivec2 windowSize);
  // Hands the frame to the driver without waiting (an offscreen host, which
  // neither blits nor swaps).
  void Flush();
  // Waits for the GPU (benchmarks time whole frames with it).
  void Finish();

  int32_t LastDrawCalls() const { return m_DrawCalls; }

  // What the last frame drew, per kind of surface (a material's name, or
  // "Sky", "Shadows", "Particles", "Pictures", "Overlay"): draw calls,
  // triangles and fragment shader invocations. Kept only while counting is on,
  // which puts a statistics query around every draw and so slows the frame:
  // for benchmarks, not for play. Fragments stay -1 where the driver has no
  // pipeline-statistics query.
  struct SurfaceFigures {
    std::string Name;
    int32_t Draws = 0;
    int64_t Triangles = 0;
    int64_t Fragments = -1;
  };
  static bool CanCountFragments();
  void SetCounting(bool on);
  const std::vector<SurfaceFigures>& LastFigures() const { return m_Figures; }

 private:
  struct Impl;
  void DrawPass(const CameraPass& pass);
  void DrawOpaque(const CameraPass& pass);
  void DrawShadows(const CameraPass& pass);
  void DrawSky(const CameraPass& pass);
  void DrawTransparent(const CameraPass& pass);
  void DrawOverlay(glm::ivec2 size, const std::vector<ScreenQuad>& overlay);
  // Counts one draw of triangles for the surface name (when counting is on).
  void BeginDraw(const std::string& name);
  void EndDraw(int64_t triangles);
  std::unique_ptr<Impl> m_Impl;
  int32_t m_DrawCalls = 0;
  bool m_Counting = false;
  std::vector<SurfaceFigures> m_Figures;
};

}  // namespace engine
