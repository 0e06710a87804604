/*
 * Keeps an object's components, its place in the hierarchy and its active state in step with the
 * engine. A change of the object's own flag reaches components only if it alters the state worked
 * out over all ancestors; they are then queued to wake in one batch, or disabled at once.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : m_Name(std::move(name)), m_Scene(scene) {}

// Frees the newest component first, so one being destroyed can still use those added before it.
GameObject::~GameObject() {
  while (!m_Components.empty()) m_Components.pop_back();
}

bool GameObject::IsLive() const { return m_Scene && m_Scene->IsLoaded(); }

bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* g = this; g; g = g->m_Parent)
    if (!g->m_ActiveSelf) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (m_ActiveSelf == active) return;
  // Must be taken before the flag changes, as PropagateActive compares it with the new state.
  bool was = ActiveInHierarchy();
  m_ActiveSelf = active;
  PropagateActive(was);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  c->m_GameObject = this;
  Component& ref = *c;
  m_Components.push_back(std::move(c));
  if (IsLive() && ActiveInHierarchy() && !m_DestroyQueued)
    if (auto* e = Engine::Current()) e->QueueAwake(ref);
}

Component& GameObject::AddComponentCopy(const Component& original) {
  auto c = original.Clone();
  Component& ref = *c;
  Attach(std::move(c));
  return ref;
}

void GameObject::PropagateActive(bool wasActive) {
  bool now = ActiveInHierarchy();
  // Under an inactive parent both values are false, so only the flag changes and no hook runs.
  if (wasActive == now || !IsLive()) return;
  Engine* e = Engine::Current();
  if (!e) return;
  if (now) {
    e->BeginAwakeBatch();
    ActivateComponents();
    e->EndAwakeBatch();
  } else {
    DeactivateComponents();
  }
}

void GameObject::ActivateComponents() {
  // A child switched off by its own flag stays inactive with its whole subtree, so the walk stops
  // here.
  if (!m_ActiveSelf) return;
  Engine& e = Engine::Get();
  for (auto& c : m_Components)
    if (!c->m_DestroyQueued) e.QueueAwake(*c);
  for (auto* child : std::vector<GameObject*>(m_Children)) child->ActivateComponents();
}

void GameObject::DeactivateComponents() {
  if (auto* e = Engine::Current()) e->StopRoutinesOf(*this);
  // By index, since OnDisabled may add components; the children below are copied for a like
  // reason, as a hook may reparent them.
  for (size_t i = 0; i < m_Components.size(); ++i) m_Components[i]->RunDisable();
  for (auto* child : std::vector<GameObject*>(m_Children))
    if (child->m_ActiveSelf) child->DeactivateComponents();
}

void GameObject::SetParentInternal(GameObject* parent) {
  if (m_Parent == parent) return;
  // Starts at the new parent itself, so parenting an object to itself is refused as well; a cycle
  // would make the walks up m_Parent endless.
  for (GameObject* g = parent; g; g = g->m_Parent) {
    if (g == this) {
      Log::Error("Cannot parent \"" + m_Name + "\" under its own descendant");
      return;
    }
  }
  if (m_Parent) std::erase(m_Parent->m_Children, this);
  m_Parent = parent;
  if (parent) {
    parent->m_Children.push_back(this);
    if (parent->m_Scene != m_Scene && parent->m_Scene) parent->m_Scene->Adopt(*this);
  }
}

}  // namespace engine
