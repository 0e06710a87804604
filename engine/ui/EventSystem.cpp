/*
 * Turns each frame's touches into enter, exit, down, up and click calls on the interface objects
 * under them. For every touch, Process finds the topmost object hit and updates that finger's
 * Pointer entry, which carries the hovered object and the press and click targets from one frame
 * to the next until the touch ends and the entry is erased.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Climbs from go to the nearest active object with an enabled H, so a press on a label inside a
// button reaches the button. Null when there is none.
template <class H>
GameObject* HandlerUpwards(GameObject* go) {
  for (; go; go = go->Parent()) {
    if (!go->ActiveInHierarchy()) continue;
    for (const auto& c : go->Components())
      if (dynamic_cast<H*>(c.get()) && c->Enabled()) return go;
  }
  return nullptr;
}

template <class H, class F>
void Send(GameObject* go, F call) {
  if (!go) return;
  // Copy: a handler may add or remove components.
  std::vector<Ref<Component>> targets;
  for (const auto& c : go->Components())
    if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
  // Each target is checked again just before its call, because an earlier handler may have
  // disabled or removed it.
  for (auto& ref : targets) {
    Component* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    Engine::Guard(c, "pointer event", [&] { call(*dynamic_cast<H*>(c)); });
  }
}

std::vector<GameObject*> Chain(GameObject* go) {
  std::vector<GameObject*> out;
  for (; go; go = go->Parent()) out.push_back(go);
  return out;
}

}  // namespace

GameObject* EventSystem::RaycastTopmost(glm::vec2 p) {
  std::vector<Graphic*> graphics = Canvas::GraphicsInDrawOrder();
  // The list is bottom first, so walking it backwards meets the topmost graphic first. Graphics
  // that are not raycast targets let the pointer through to what lies beneath.
  for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
    Graphic* g = *it;
    if (!g->RaycastTarget()) continue;
    const RectTransform* rt = g->GetRectTransform();
    if (rt && rt->ScreenRect().Contains(p)) return &g->GetGameObject();
  }
  return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int32_t pointerId) const {
  // Uses find so that asking about an unknown pointer adds no entry; the answer is then false.
  auto it = m_Pointers.find(pointerId);
  return it != m_Pointers.end() && it->second.Hovered.Get() != nullptr;
}

void EventSystem::BeforeFrame() { Process(Input::Frame()); }

void EventSystem::Hover(Pointer& p, GameObject* hit, PointerEventData& data) {
  GameObject* old = p.Hovered.Get();
  if (old == hit) return;
  // Only the difference between the two ancestor chains gets events: moving from one label to its
  // sibling in the same panel exits the first and enters the second, while the panel hears
  // nothing.
  std::vector<GameObject*> before = Chain(old), after = Chain(hit);
  auto in = [](const std::vector<GameObject*>& v, GameObject* g) { return std::find(v.begin(), v.end(), g) != v.end(); };
  std::vector<Ref<GameObject>> leaving, entering;
  for (GameObject* g : before)
    if (!in(after, g)) leaving.emplace_back(g);
  for (GameObject* g : after)
    if (!in(before, g)) entering.emplace_back(g);
  // Updated before any handler runs, so a handler that asks IsPointerOverGameObject gets the new
  // state.
  p.Hovered.Reset(hit);
  data.PointerEnter = hit;
  for (auto& g : leaving) Send<IPointerExitHandler>(g.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  for (auto& g : entering) Send<IPointerEnterHandler>(g.Get(), [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

void EventSystem::Process(const InputFrame& frame) {
  for (const Touch& t : frame.touches) {
    Pointer& p = m_Pointers[t.fingerId];
    PointerEventData data;
    data.PointerId = t.fingerId;
    data.Position = t.position;
    data.Delta = t.deltaPosition;
    GameObject* hit = RaycastTopmost(t.position);
    switch (t.phase) {
      case TouchPhase::Began: {
        Hover(p, hit, data);
        p.PressPosition = t.position;
        data.PressPosition = t.position;
        GameObject* down = HandlerUpwards<IPointerDownHandler>(hit);
        GameObject* click = HandlerUpwards<IPointerClickHandler>(hit);
        // An object that handles clicks but not presses still becomes the pressed object, and so
        // is the one reported in PointerPress.
        p.Press.Reset(down ? down : click);
        p.ClickTarget.Reset(click);
        data.PointerPress = p.Press.Get();
        Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
        break;
      }
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        data.PressPosition = p.PressPosition;
        data.PointerPress = p.Press.Get();
        Hover(p, hit, data);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        data.PressPosition = p.PressPosition;
        data.PointerPress = p.Press.Get();
        data.PointerEnter = hit;
        // The release goes to the object that was pressed, even if the finger has since slid off
        // it.
        Send<IPointerUpHandler>(p.Press.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        GameObject* click = p.ClickTarget.Get();
        // A click needs the release to lead to the same click handler as the press: sliding
        // between two labels of one button still clicks, ending on another button or a cancelled
        // touch does not.
        if (t.phase == TouchPhase::Ended && click && HandlerUpwards<IPointerClickHandler>(hit) == click)
          Send<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
        // A lifted finger hovers over nothing, so the whole chain gets its exits. This must
        // precede the erase, since p refers to the entry being removed.
        Hover(p, nullptr, data);
        m_Pointers.erase(t.fingerId);
        break;
      }
    }
  }
}

}  // namespace engine
