#pragma once
// A screen-space canvas: the root of a user interface tree, drawn over the 3D
// frame. Its rectangle is the whole screen. With a reference resolution, canvas
// units scale so that a layout authored for that resolution fits other screens
// (blending between fitting the width and the height by HeightMatch);
// without one, a canvas unit is a pixel. Canvases draw in increasing
// DrawOrder; inside a canvas, later siblings draw on top of earlier ones and
// children on top of their parent. Pointer events go to the top-most element.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/ScreenQuad.h"

namespace engine {

class UiGraphic;

class Canvas final : public Component {
 public:
  ENGINE_COMPONENT(Canvas)
  Canvas();
  Canvas(const Canvas& o);

  int32_t DrawOrder() const { return m_DrawOrder; }
  void SetDrawOrder(int32_t order) { m_DrawOrder = order; }
  glm::vec2 DesignResolution() const { return m_DesignResolution; }
  void SetDesignResolution(glm::vec2 r) { m_DesignResolution = r; }
  float HeightMatch() const { return m_Match; }  // 0 width, 1 height
  void SetHeightMatch(float m) { m_Match = m; }
  // Pixels per canvas unit on the current screen.
  float ScaleFactor() const;

  // Enabled canvases in drawing order (the second form reuses out's storage).
  static std::vector<Canvas*> AllEnabled();
  static void AllEnabled(std::vector<Canvas*>& out);
  // The graphics of every canvas in drawing order (bottom first).
  static std::vector<UiGraphic*> GraphicsInDrawOrder();
  static void GraphicsInDrawOrder(std::vector<UiGraphic*>& out);
  // Appends the quads of every visible graphic, bottom first.
  static void CollectOverlay(std::vector<ScreenQuad>& out);

 private:
  int32_t m_DrawOrder = 0;
  glm::vec2 m_DesignResolution{0.f};
  float m_Match = 0.f;
};

}  // namespace engine
