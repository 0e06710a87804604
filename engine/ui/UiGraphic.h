#pragma once
// The base of drawn user interface elements (Image, Text): a colour with alpha
// and whether it catches pointer events. Needs a UiTransform on its object.
// A disabled graphic neither draws nor catches the pointer.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/render/ScreenQuad.h"

namespace engine {

class UiTransform;

class UiGraphic : public Component {
 public:
  UiGraphic() = default;
  UiGraphic(const UiGraphic& o) : Component(o), m_Color(o.m_Color), m_HitTarget(o.m_HitTarget) {}

  glm::vec4 Color() const { return m_Color; }
  void SetColor(glm::vec4 c) { m_Color = c; }
  bool HitTarget() const { return m_HitTarget; }
  void SetHitTarget(bool on) { m_HitTarget = on; }

  UiTransform* GetUiTransform() const;
  // Appends this graphic's quads (in pixels).
  virtual void Emit(std::vector<ScreenQuad>& out) const = 0;

 private:
  glm::vec4 m_Color{1.f};
  bool m_HitTarget = true;
};

}  // namespace engine
