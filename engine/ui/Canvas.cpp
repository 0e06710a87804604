#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Registry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {
Registry<Canvas>& TheRegistry() {
  static Registry<Canvas> registry;
  return registry;
}
uint64_t g_EnableCounter = 0;

void CollectGraphics(const GameObject& go, bool root, std::vector<Graphic*>& out) {
  if (!go.ActiveSelf()) return;
  if (!root && go.GetComponent<Canvas>()) return;  // a nested canvas draws on its own
  for (const auto& c : go.Components())
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->Enabled() && !go.IsDestroyQueued()) out.push_back(g);
  for (const GameObject* child : go.Children()) CollectGraphics(*child, false, out);
}
}  // namespace

float Canvas::ScaleFactor() const {
  if (m_ReferenceResolution.x <= 0.f || m_ReferenceResolution.y <= 0.f) return 1.f;
  float w = std::log2(Screen::Width() / m_ReferenceResolution.x);
  float h = std::log2(Screen::Height() / m_ReferenceResolution.y);
  float m = std::clamp(m_Match, 0.f, 1.f);
  return std::exp2(w + (h - w) * m);
}

std::vector<Canvas*> Canvas::AllEnabled() {
  std::vector<Canvas*> out = TheRegistry().Items();
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->m_SortingOrder != b->m_SortingOrder) return a->m_SortingOrder < b->m_SortingOrder;
    return a->m_EnableOrder < b->m_EnableOrder;
  });
  return out;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() {
  std::vector<Graphic*> out;
  for (Canvas* c : AllEnabled()) CollectGraphics(c->GetGameObject(), true, out);
  return out;
}

void Canvas::CollectOverlay(std::vector<ScreenQuad>& out) {
  for (Graphic* g : GraphicsInDrawOrder()) g->Emit(out);
}

void Canvas::OnEnable() {
  m_EnableOrder = ++g_EnableCounter;
  TheRegistry().Add(this, m_RegistrySlot);
}
void Canvas::OnDisable() { TheRegistry().Remove(m_RegistrySlot); }

}  // namespace engine
