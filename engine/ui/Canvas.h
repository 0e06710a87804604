#pragma once
// A screen-space canvas: the root of a user interface tree, drawn over the 3D
// frame. Its rectangle is the whole screen. With a reference resolution, canvas
// units scale so that a layout authored for that resolution fits other screens
// (blending between fitting the width and the height by MatchWidthOrHeight);
// without one, a canvas unit is a pixel. Canvases draw in increasing
// SortingOrder; inside a canvas, later siblings draw on top of earlier ones and
// children on top of their parent. Pointer events go to the top-most element.
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/render/ScreenQuad.h"

namespace engine {

class Graphic;

class Canvas final : public Component {
 public:
  ENGINE_COMPONENT(Canvas)
  Canvas() = default;
  Canvas(const Canvas& o)
      : Component(o), m_SortingOrder(o.m_SortingOrder), m_ReferenceResolution(o.m_ReferenceResolution), m_Match(o.m_Match) {}

  int32_t SortingOrder() const { return m_SortingOrder; }
  void SetSortingOrder(int32_t order) { m_SortingOrder = order; }
  glm::vec2 ReferenceResolution() const { return m_ReferenceResolution; }
  void SetReferenceResolution(glm::vec2 r) { m_ReferenceResolution = r; }
  float MatchWidthOrHeight() const { return m_Match; }  // 0 width, 1 height
  void SetMatchWidthOrHeight(float m) { m_Match = m; }
  // Pixels per canvas unit on the current screen.
  float ScaleFactor() const;

  // Enabled canvases in drawing order.
  static std::vector<Canvas*> AllEnabled();
  // The graphics of every canvas in drawing order (bottom first).
  static std::vector<Graphic*> GraphicsInDrawOrder();
  // Appends the quads of every visible graphic, bottom first.
  static void CollectOverlay(std::vector<ScreenQuad>& out);

  void OnEnable() override;
  void OnDisable() override;

 private:
  int32_t m_SortingOrder = 0;
  glm::vec2 m_ReferenceResolution{0.f};
  float m_Match = 0.f;
  int32_t m_RegistrySlot = -1;
  uint64_t m_EnableOrder = 0;
};

}  // namespace engine
