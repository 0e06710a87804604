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
  if (!go.IsActiveSelf()) return;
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
  float w = std::log2(Screen::Width() / m_DesignResolution.x);
  float h = std::log2(Screen::Height() / m_DesignResolution.y);
  float m = std::clamp(m_Match, 0.f, 1.f);
  return std::exp2(w + (h - w) * m);
}

std::vector<Canvas*> Canvas::AllEnabled() {
  std::vector<Canvas*> out = TheRegistry().InEnableOrder();
  std::stable_sort(out.begin(), out.end(),
                   [](const Canvas* a, const Canvas* b) { return a->m_DrawOrder < b->m_DrawOrder; });
  return out;
}

std::vector<UiGraphic*> Canvas::GraphicsInDrawOrder() {
  std::vector<UiGraphic*> out;
  for (Canvas* c : AllEnabled()) CollectGraphics(c->Owner(), true, out);
  return out;
}

void Canvas::CollectOverlay(std::vector<ScreenQuad>& out) {
  for (UiGraphic* g : GraphicsInDrawOrder()) g->Emit(out);
}

}  // namespace engine
