#pragma once
// The base of drawn user interface elements (Image, Text): a colour with alpha
// and whether it catches pointer events. Needs a RectTransform on its object.
// A disabled graphic neither draws nor catches the pointer.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/ScreenQuad.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  Graphic() = default;
  Graphic(const Graphic& o) : Component(o), m_Color(o.m_Color), m_RaycastTarget(o.m_RaycastTarget) {}

  glm::vec4 Color() const { return m_Color; }
  void SetColor(glm::vec4 c) { m_Color = c; }
  bool RaycastTarget() const { return m_RaycastTarget; }
  void SetRaycastTarget(bool on) { m_RaycastTarget = on; }

  RectTransform* GetRectTransform() const;
  // Appends this graphic's quads (in pixels).
  virtual void Emit(std::vector<ScreenQuad>& out) const = 0;

 private:
  glm::vec4 m_Color{1.f};
  bool m_RaycastTarget = true;
};

}  // namespace engine
