#pragma once
// A picture (or a plain colour when it has none) filling its rectangle, tinted
// with its colour: backgrounds, the title, the feedback and clear pictures, touch
// areas (a transparent image still catches the pointer).
#include <memory>

#include "engine/core/Picture.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class Image final : public UiGraphic {
 public:
  ENGINE_COMPONENT(Image)

  const std::shared_ptr<Picture>& Sprite() const { return m_Sprite; }
  void SetSprite(std::shared_ptr<Picture> sprite) { m_Sprite = std::move(sprite); }
  // Keeps the picture's proportions inside the rectangle.
  bool PreserveAspect() const { return m_PreserveAspect; }
  void SetPreserveAspect(bool on) { m_PreserveAspect = on; }
  // Rounded corners and a soft drop shadow (panels, buttons), in canvas units;
  // 0 for square corners and no shadow.
  float CornerRadius() const { return m_CornerRadius; }
  void SetCornerRadius(float units) { m_CornerRadius = units > 0.f ? units : 0.f; }
  float ShadowSize() const { return m_ShadowSize; }
  void SetShadowSize(float units) { m_ShadowSize = units > 0.f ? units : 0.f; }

  void Emit(std::vector<ScreenQuad>& out) const override;

 private:
  std::shared_ptr<Picture> m_Sprite;
  bool m_PreserveAspect = false;
  float m_CornerRadius = 0.f;
  float m_ShadowSize = 0.f;
};

}  // namespace engine
