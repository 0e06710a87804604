#pragma once
// Where a user interface element sits on its canvas: anchors (fractions of the
// parent rectangle), pivot (fraction of its own), size delta and anchored
// position (canvas units), and the object's Transform local scale (x and y,
// about the pivot; the start prompt pulses with it). The hierarchy is the
// Transform's: the parent rectangle is the nearest ancestor with a
// UiTransform, and the canvas's own rectangle is the whole screen.
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;

class UiTransform final : public Component {
 public:
  ENGINE_COMPONENT(UiTransform)

  glm::vec2 AnchorMin() const { return m_AnchorMin; }
  void SetAnchorMin(glm::vec2 v) { m_AnchorMin = v; }
  glm::vec2 AnchorMax() const { return m_AnchorMax; }
  void SetAnchorMax(glm::vec2 v) { m_AnchorMax = v; }
  glm::vec2 Pivot() const { return m_Pivot; }
  void SetPivot(glm::vec2 v) { m_Pivot = v; }
  glm::vec2 SizeOffset() const { return m_SizeOffset; }
  void SetSizeOffset(glm::vec2 v) { m_SizeOffset = v; }
  glm::vec2 PositionOffset() const { return m_PositionOffset; }
  void SetPositionOffset(glm::vec2 v) { m_PositionOffset = v; }

  // The rectangle in its own units, relative to the pivot.
  Rect LocalRect() const;
  // The rectangle on screen, in pixels (origin bottom-left), scale included.
  Rect ScreenRect() const;
  // The canvas above (or on) this element, or nullptr.
  Canvas* GetCanvas() const;

  // Screen pixels = Origin + Scale * local point (what children lay out in).
  struct Placement {
    glm::vec2 Origin{0.f};
    glm::vec2 Scale{1.f};
    Rect Local;
  };
  Placement Place() const;

 private:
  glm::vec2 m_AnchorMin{0.5f};
  glm::vec2 m_AnchorMax{0.5f};
  glm::vec2 m_Pivot{0.5f};
  glm::vec2 m_SizeOffset{100.f};
  glm::vec2 m_PositionOffset{0.f};
};

}  // namespace engine
