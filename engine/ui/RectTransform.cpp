/*
 * Works out where an element lies on screen from its anchors, pivot, offsets and scale. Place
 * recurses up to the nearest canvas or the topmost RectTransform and builds each placement from
 * its parent's; LocalRect and ScreenRect are read from that result. Nothing is cached, so each
 * call walks the chain again and sees the current values.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {
RectTransform* ParentRect(const GameObject& go) {
  // Ancestors without a RectTransform are skipped, so their scale has no effect on the placement.
  for (GameObject* p = go.Parent(); p; p = p->Parent())
    if (auto* rt = p->GetComponent<RectTransform>()) return rt;
  return nullptr;
}
}  // namespace

Rect RectTransform::LocalRect() const { return Place().Local; }

RectTransform::Placement RectTransform::Place() const {
  Placement out;
  const GameObject& go = GetGameObject();
  if (const Canvas* canvas = go.GetComponent<Canvas>()) {
    // A canvas fills the screen, whatever its own anchors say.
    float s = canvas->ScaleFactor();
    // Canvas units are pixels divided by the scale factor, which must not be zero: 800x600 at
    // factor 2 is 400x300 units.
    glm::vec2 size(Screen::Width() / s, Screen::Height() / s);
    out.Scale = glm::vec2(s);
    out.Origin = glm::vec2(Screen::Width(), Screen::Height()) * 0.5f;
    out.Local = Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    return out;
  }
  Placement parent;
  if (const RectTransform* p = ParentRect(go)) {
    parent = p->Place();
  } else {
    parent.Local = Rect{0.f, 0.f, Screen::Width(), Screen::Height()};
  }
  const Rect& P = parent.Local;
  glm::vec2 aMin = P.Min() + m_AnchorMin * P.Size();
  glm::vec2 aMax = P.Min() + m_AnchorMax * P.Size();
  glm::vec2 size = (aMax - aMin) + m_SizeDelta;
  // On that canvas, anchors and pivot at 0.5, a size delta of 100x50 and a position of (10, 0) put
  // the pivot at (10, 0), so Origin becomes (400, 300) + 2 * (10, 0) = (420, 300).
  glm::vec2 pivotPos = aMin + (aMax - aMin) * m_Pivot + m_AnchoredPosition;
  glm::vec3 ls = GetTransform().LocalScale();
  out.Origin = parent.Origin + parent.Scale * pivotPos;
  out.Scale = parent.Scale * glm::vec2(ls.x, ls.y);
  out.Local = Rect{-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
  return out;
}

Rect RectTransform::ScreenRect() const {
  Placement p = Place();
  glm::vec2 a = p.Origin + p.Scale * p.Local.Min();
  glm::vec2 b = p.Origin + p.Scale * p.Local.Max();
  // A negative scale swaps the corners; sorting them keeps width and height from going negative.
  glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Canvas* RectTransform::GetCanvas() const {
  for (const GameObject* g = &GetGameObject(); g; g = g->Parent())
    if (auto* c = g->GetComponent<Canvas>()) return c;
  return nullptr;
}

}  // namespace engine
