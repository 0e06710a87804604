#pragma once
// A picture on a quad in the world: a gate's question picture, an answer panel's
// picture. The quad lies in the object's local x/y plane, centred on the object,
// faces local −z (towards a camera behind it that looks along +z) and is drawn
// from both sides. Its size is the picture's size in pixels divided by
// PixelsPerUnit, unless a size is set. Drawn unlit with alpha blending, fogged.
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Picture.h"
#include "engine/render/Renderer.h"

namespace engine {

class SpriteDrawer final : public Renderer {
 public:
  ENGINE_COMPONENT(SpriteDrawer)
  SpriteDrawer() = default;
  SpriteDrawer(const SpriteDrawer& other) = default;

  const std::shared_ptr<Picture>& Sprite() const { return m_Sprite; }
  void SetSprite(std::shared_ptr<Picture> sprite) { m_Sprite = std::move(sprite); }
  glm::vec4 Color() const { return m_Color; }
  void SetColor(glm::vec4 color) { m_Color = color; }
  float PixelsPerUnit() const { return m_PixelsPerUnit; }
  void SetPixelsPerUnit(float ppu) { m_PixelsPerUnit = ppu > 0.f ? ppu : 100.f; }
  // (0, 0): from the picture.
  glm::vec2 Size() const { return m_Size; }
  void SetSize(glm::vec2 size) { m_Size = size; }
  // The local size of the quad actually drawn.
  glm::vec2 DrawnSize() const;

  Bounds GetBounds() const override;
  void Describe(DrawSink& sink) const override;

 private:
  std::shared_ptr<Picture> m_Sprite;
  glm::vec4 m_Color{1.f};
  float m_PixelsPerUnit = 100.f;
  glm::vec2 m_Size{0.f};
};

}  // namespace engine
