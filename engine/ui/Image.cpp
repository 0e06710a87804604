/*
 * Draws the element as a single quad over its screen rectangle, shrunk around the centre when the
 * picture's proportions must be kept.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/UiTransform.h"

namespace engine {

void Image::Emit(std::vector<ScreenQuad>& out) const {
  const UiTransform* rt = GetUiTransform();
  if (!rt || Color().w <= 0.f) return;
  Rect r = rt->ScreenRect();
  if (r.Width <= 0.f || r.Height <= 0.f) return;
  ScreenQuad q;
  q.Min = r.Min();
  q.Max = r.Max();
  if (m_PreserveAspect && m_Sprite && m_Sprite->IsValid()) {
    float aspect = float(m_Sprite->Width()) / float(m_Sprite->Height());
    glm::vec2 size = r.Size();
    // A 200x100 picture has aspect 2; in a 300x100 rectangle (ratio 3) the width drops to 200 and
    // the height stays.
    if (size.x / size.y > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
    q.Min = r.Center() - size * 0.5f;
    q.Max = r.Center() + size * 0.5f;
  }
  q.Color = Color();
  q.Texture = m_Sprite;
  // Radius and shadow are in canvas units, while the quad is in pixels.
  float scale = rt->Place().Scale.y;
  q.CornerRadius = m_CornerRadius * scale;
  q.ShadowSize = m_ShadowSize * scale;
  out.push_back(std::move(q));
}

}  // namespace engine
