/*
 * Works out a picture quad's size and hands it to the sink as a scaled unit quad; drawing and
 * bounds both rely on DrawnSize.
 */
#include "engine/render/SpriteDrawer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/DrawSink.h"

namespace engine {

glm::vec2 SpriteDrawer::DrawnSize() const {
  // Both sides must be positive: (3, 0) falls back to the picture, where 200 by 100 pixels at 100
  // per unit give 2 by 1.
  if (m_Size.x > 0.f && m_Size.y > 0.f) return m_Size;
  if (!m_Sprite || !m_Sprite->IsValid()) return glm::vec2(0.f);
  return glm::vec2(float(m_Sprite->Width()), float(m_Sprite->Height())) / m_PixelsPerUnit;
}

void SpriteDrawer::Describe(DrawSink& sink) const {
  glm::vec2 s = DrawnSize();
  if (!m_Sprite || s.x <= 0.f || s.y <= 0.f) return;
  sink.DrawPicture(m_Sprite, GetTransform().LocalToWorldMatrix() * glm::scale(glm::mat4(1.f), glm::vec3(s, 1.f)),
                   m_Color);
}

Bounds SpriteDrawer::GetBounds() const {
  glm::vec2 s = DrawnSize();
  if (s.x <= 0.f || !m_Sprite) return Bounds::Empty();
  return Bounds(glm::vec3(0.f), glm::vec3(s, 0.f)).Transformed(GetTransform().LocalToWorldMatrix());
}

}  // namespace engine
