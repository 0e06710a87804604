/*
 * Turns the enabled canvases into one bottom-first list of graphics, then lets each graphic append
 * its quads to the overlay. Canvases come from a shared registry they list themselves in when
 * constructed, and are sorted by draw order before each one's object tree is walked, parents ahead
 * of children.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Registry.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiGraphic.h"

namespace engine {
namespace {
Registry<Canvas>& TheRegistry() {
  static Registry<Canvas> registry;
  return registry;
}
void CollectGraphics(const SceneObject& go, bool root, std::vector<UiGraphic*>& out) {
  // Returning here drops the whole subtree, not just this object.
  if (!go.IsSwitchedOn()) return;
  if (!root && go.Find<Canvas>()) return;  // a nested canvas draws on its own
  for (const auto& c : go.Components())
    if (auto* g = dynamic_cast<UiGraphic*>(c.get()); g && g->Enabled() && !go.IsDestroyQueued()) out.push_back(g);
  for (const SceneObject* child : go.Children()) CollectGraphics(*child, false, out);
}
}  // namespace

Canvas::Canvas() { ListWhileEnabled(TheRegistry()); }
Canvas::Canvas(const Canvas& o)
    : Component(o), m_DrawOrder(o.m_DrawOrder), m_DesignResolution(o.m_DesignResolution), m_Match(o.m_Match) {
  ListWhileEnabled(TheRegistry());
}

float Canvas::ScaleFactor() const {
  if (m_DesignResolution.x <= 0.f || m_DesignResolution.y <= 0.f) return 1.f;
  // Blending logarithms treats doubling and halving as equal and opposite: width ratio 2 and
  // height ratio 0.5 give 1 and -1, so a match of 0.5 yields exp2(0) = 1, where a plain average
  // would give 1.25.
  float w = std::log2(Screen::Width() / m_DesignResolution.x);
  float h = std::log2(Screen::Height() / m_DesignResolution.y);
  float m = std::clamp(m_Match, 0.f, 1.f);
  return std::exp2(w + (h - w) * m);
}

std::vector<Canvas*> Canvas::AllEnabled() {
  std::vector<Canvas*> out;
  AllEnabled(out);
  return out;
}

void Canvas::AllEnabled(std::vector<Canvas*>& out) {
  TheRegistry().InEnableOrder(out);
  // Stable (equal orders keep the enable order) without the buffer
  // std::stable_sort would allocate; there are a handful of canvases.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j - 1]->m_DrawOrder > out[j]->m_DrawOrder; --j) std::swap(out[j - 1], out[j]);
}

std::vector<UiGraphic*> Canvas::GraphicsInDrawOrder() {
  std::vector<UiGraphic*> out;
  GraphicsInDrawOrder(out);
  return out;
}

void Canvas::GraphicsInDrawOrder(std::vector<UiGraphic*>& out) {
  thread_local std::vector<Canvas*> canvases;
  AllEnabled(canvases);
  // CollectGraphics only appends, so a reused vector would otherwise keep the previous call's
  // pointers.
  out.clear();
  for (Canvas* c : canvases) CollectGraphics(c->Owner(), true, out);
}

void Canvas::CollectOverlay(std::vector<ScreenQuad>& out) {
  // Kept from frame to frame: a steady interface gathers without allocating.
  thread_local std::vector<UiGraphic*> graphics;
  GraphicsInDrawOrder(graphics);
  for (UiGraphic* g : graphics) g->Emit(out);
}

}  // namespace engine
