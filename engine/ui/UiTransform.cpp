/*
 * Resolves an element's anchors, pivot, offsets and scale into a pixel rectangle, which drawing
 * and pointer hits both use. Place is the core: it asks the nearest ancestor UiTransform for its
 * placement first, and a canvas ends that recursion because it depends only on the screen. The
 * result is computed afresh on each call, so a changed parent shows up in its children at once.
 */
#include "engine/ui/UiTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {
UiTransform* ParentRect(const SceneObject& go) {
  for (SceneObject* p = go.Parent(); p; p = p->Parent())
    if (auto* rt = p->Find<UiTransform>()) return rt;
  return nullptr;
}
}  // namespace

Rect UiTransform::LocalRect() const { return Place().Local; }

UiTransform::Placement UiTransform::Place() const {
  Placement out;
  const SceneObject& go = Owner();
  // Tested before any parent is looked up, so a canvas nested inside another element also fills
  // the screen.
  if (const Canvas* canvas = go.Find<Canvas>()) {
    // A canvas fills the screen, whatever its own anchors say.
    float s = canvas->ScaleFactor();
    glm::vec2 size(Screen::Width() / s, Screen::Height() / s);
    out.Scale = glm::vec2(s);
    out.Origin = glm::vec2(Screen::Width(), Screen::Height()) * 0.5f;
    out.Local = Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
    return out;
  }
  Placement parent;
  if (const UiTransform* p = ParentRect(go)) {
    parent = p->Place();
  } else {
    // Without a parent the anchors refer to the whole screen in pixels, with the origin at the
    // bottom-left corner.
    parent.Local = Rect{0.f, 0.f, Screen::Width(), Screen::Height()};
  }
  const Rect& P = parent.Local;
  glm::vec2 aMin = P.Min() + m_AnchorMin * P.Size();
  glm::vec2 aMax = P.Min() + m_AnchorMax * P.Size();
  // Anchors that span the parent make the offset a margin: in a 400x300 parent, an offset of (-20,
  // -20) gives 380x280. Anchors that coincide make it the size itself.
  glm::vec2 size = (aMax - aMin) + m_SizeOffset;
  glm::vec2 pivotPos = aMin + (aMax - aMin) * m_Pivot + m_PositionOffset;
  glm::vec3 ls = GetTransform().LocalScale();
  out.Origin = parent.Origin + parent.Scale * pivotPos;
  out.Scale = parent.Scale * glm::vec2(ls.x, ls.y);
  // The rectangle is relative to the pivot, so scaling leaves the pivot in place.
  out.Local = Rect{-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
  return out;
}

Rect UiTransform::ScreenRect() const {
  Placement p = Place();
  glm::vec2 a = p.Origin + p.Scale * p.Local.Min();
  glm::vec2 b = p.Origin + p.Scale * p.Local.Max();
  // Rect::Contains needs a positive width and height, which a mirrored element would otherwise not
  // have.
  glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Canvas* UiTransform::GetCanvas() const {
  // The search starts at the element's own object, so a canvas finds itself.
  for (const SceneObject* g = &Owner(); g; g = g->Parent())
    if (auto* c = g->Find<Canvas>()) return c;
  return nullptr;
}

}  // namespace engine
