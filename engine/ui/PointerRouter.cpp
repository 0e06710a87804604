/*
 * Turns each touch of a frame into hover, press, release and click calls on scene objects. Process
 * finds the top-most hit, then walks up the hierarchy to choose who receives the press and the
 * click. What was chosen is remembered per finger in m_Pointers from the first contact until the
 * lift, because the later events depend on it. Targets are held as Refs while handlers run, since
 * a handler may change the scene.
 */
#include "engine/ui/PointerRouter.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiTransform.h"

namespace engine {
namespace {

// Returns the nearest object, starting with go itself, that has an enabled component of type H;
// objects that are off are passed over, but the walk goes on to their parents.
template <class H>
SceneObject* HandlerUpwards(SceneObject* go) {
  for (; go; go = go->Parent()) {
    if (!go->IsOnInTree()) continue;
    for (const auto& c : go->Components())
      if (dynamic_cast<H*>(c.get()) && c->Enabled()) return go;
  }
  return nullptr;
}

template <class H, class F>
void Send(SceneObject* go, F call) {
  if (!go) return;
  // Copy: a handler may add or remove components.
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->Components())
    if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  for (auto& ref : targets) {
    // Looked up and checked just before its own call, because an earlier handler may have removed
    // or switched off this component.
    Component* c = ref.Get();
    if (!c || !c->IsInEffect()) continue;
    Engine::Guard(c, "pointer event", [&] { call(*dynamic_cast<H*>(c)); });
  }
}

std::vector<SceneObject*> Chain(SceneObject* go) {
  std::vector<SceneObject*> out;
  for (; go; go = go->Parent()) out.push_back(go);
  return out;
}

}  // namespace

SceneObject* PointerRouter::RaycastTopmost(glm::vec2 p) {
  std::vector<UiGraphic*> graphics = Canvas::GraphicsInDrawOrder();
  // Walks the draw order backwards, so the graphic drawn last wins where several overlap.
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    UiGraphic* g = *it;
    if (!g->HitTarget()) continue;
    const UiTransform* rt = g->GetUiTransform();
    if (rt && rt->ScreenRect().Contains(p)) return &g->Owner();
  }
  return nullptr;
}

bool PointerRouter::IsPointerOverObject(int32_t pointerId) const {
  auto it = m_Pointers.find(pointerId);
  // A lifted finger has no entry any more, so it gives false.
  return it != m_Pointers.end() && it->second.Hovered.Get() != nullptr;
}

void PointerRouter::BeforeFrame() { Process(Input::Frame()); }

void PointerRouter::Hover(Pointer& p, SceneObject* hit, PointerEvent& data) {
  SceneObject* old = p.Hovered.Get();
  if (old == hit) return;
  // Objects on both chains hear nothing: moving from one button to its sibling in the same panel
  // ends the first and begins the second, while the panel stays hovered. Both lists run from the
  // innermost object outwards.
  std::vector<SceneObject*> before = Chain(old), after = Chain(hit);
  auto in = [](const std::vector<SceneObject*>& v, SceneObject* g) {
    return std::find(v.begin(), v.end(), g) != v.end();
  };
  std::vector<Ref<SceneObject>> leaving, entering;
  for (SceneObject* g : before)
    if (!in(after, g)) leaving.emplace_back(g);
  for (SceneObject* g : after)
    if (!in(before, g)) entering.emplace_back(g);
  // Stored before any handler runs, so a handler that asks IsPointerOverObject sees the new state.
  p.Hovered.Reset(hit);
  data.PointerEnter = hit;
  for (auto& g : leaving) Send<IHoverEndReceiver>(g.Get(), [&](IHoverEndReceiver& h) { h.OnHoverEnd(data); });
  for (auto& g : entering) Send<IHoverBeginReceiver>(g.Get(), [&](IHoverBeginReceiver& h) { h.OnHoverBegin(data); });
}

void PointerRouter::Process(const InputFrame& frame) {
  for (const Touch& t : frame.Touches) {
    Pointer& p = m_Pointers[t.FingerId];
    PointerEvent data;
    data.PointerId = t.FingerId;
    data.Position = t.Position;
    data.Delta = t.Delta;
    SceneObject* hit = RaycastTopmost(t.Position);
    switch (t.State) {
      case TouchState::Down: {
        Hover(p, hit, data);
        p.PressPosition = t.Position;
        data.PressPosition = t.Position;
        SceneObject* down = HandlerUpwards<IPressReceiver>(hit);
        SceneObject* click = HandlerUpwards<IClickReceiver>(hit);
        // With no press receiver the click handler counts as pressed, so it still gets the
        // release.
        p.Press.Reset(down ? down : click);
        p.ClickTarget.Reset(click);
        data.PointerPress = p.Press.Get();
        Send<IPressReceiver>(down, [&](IPressReceiver& h) { h.OnPress(data); });
        break;
      }
      case TouchState::Moving:
      // A finger at rest is tested again too, since elements can move or appear beneath it.
      case TouchState::Held:
        data.PressPosition = p.PressPosition;
        data.PointerPress = p.Press.Get();
        Hover(p, hit, data);
        break;
      case TouchState::Up:
      case TouchState::Cancelled: {
        data.PressPosition = p.PressPosition;
        data.PointerPress = p.Press.Get();
        data.PointerEnter = hit;
        Send<IReleaseReceiver>(p.Press.Get(), [&](IReleaseReceiver& h) { h.OnRelease(data); });
        SceneObject* click = p.ClickTarget.Get();
        // The lift may land on another child, as long as its nearest click handler is the one
        // found at the press. A cancelled touch gets its release but no click.
        if (t.State == TouchState::Up && click && HandlerUpwards<IClickReceiver>(hit) == click)
          Send<IClickReceiver>(click, [&](IClickReceiver& h) { h.OnClick(data); });
        Hover(p, nullptr, data);
        // Comes last, because p refers to the entry that is erased here.
        m_Pointers.erase(t.FingerId);
        break;
      }
    }
  }
}

}  // namespace engine
