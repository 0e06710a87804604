/*
 * Carries the two structural changes of a scene object, attaching components and moving within the
 * tree, and turns a change of active state into engine calls. SetSwitchedOn flips the object's own
 * flag and hands the earlier tree state to PropagateActive, which queues creation or runs the
 * disable hooks down the subtree when the effective state really changed. Objects outside a live
 * scene keep their flags and links but reach no hooks.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(std::string name, Scene* scene) : m_Name(std::move(name)), m_Scene(scene) {}

// Components go from the back, so the Transform at index 0 outlives the others and their
// destructors can still reach it.
SceneObject::~SceneObject() {
  while (!m_Components.empty()) m_Components.pop_back();
}

bool SceneObject::IsLive() const { return m_Scene && m_Scene->IsLoaded() && !m_Scene->IsUnloading(); }

bool SceneObject::IsOnInTree() const {
  for (const SceneObject* g = this; g; g = g->m_Parent)
    if (!g->m_IsSwitchedOn) return false;
  return true;
}

void SceneObject::SetSwitchedOn(bool active) {
  if (m_IsSwitchedOn == active) return;
  // Must be read before the flag changes. Under a switched-off ancestor it is false both before
  // and after, so no hook runs.
  bool was = IsOnInTree();
  m_IsSwitchedOn = active;
  PropagateActive(was);
}

void SceneObject::Attach(std::unique_ptr<Component> c) {
  c->m_Owner = this;
  Component& ref = *c;
  m_Components.push_back(std::move(c));
  ++m_ComponentsVersion;
  if (IsLive() && IsOnInTree() && !m_DestroyQueued)
    if (auto* e = Engine::Current()) e->QueueCreate(ref);
}

Component& SceneObject::AddCopy(const Component& original) {
  auto c = original.Clone();
  Component& ref = *c;
  Attach(std::move(c));
  return ref;
}

void SceneObject::PropagateActive(bool wasActive) {
  bool now = IsOnInTree();
  if (wasActive == now || !IsLive()) return;
  Engine* e = Engine::Current();
  if (!e) return;
  if (now) {
    e->BeginCreateBatch();
    ActivateComponents();
    e->EndCreateBatch();
  } else {
    DeactivateComponents();
  }
}

void SceneObject::ActivateComponents() {
  if (!m_IsSwitchedOn) return;
  Engine& e = Engine::Get();
  for (auto& c : m_Components)
    if (!c->m_DestroyQueued) e.QueueCreate(*c);
  for (auto* child : std::vector<SceneObject*>(m_Children)) child->ActivateComponents();
}

// The index loop survives a disable hook that adds a component and makes the vector reallocate;
// the copied child list likewise survives reparenting. Children with their own flag off were
// inactive already and are skipped.
void SceneObject::DeactivateComponents() {
  if (auto* e = Engine::Current()) e->StopRoutinesOf(*this);
  for (size_t i = 0; i < m_Components.size(); ++i) m_Components[i]->RunDisable();
  for (auto* child : std::vector<SceneObject*>(m_Children))
    if (child->m_IsSwitchedOn) child->DeactivateComponents();
}

void SceneObject::SetParentInternal(SceneObject* parent) {
  if (m_Parent == parent) return;
  // The walk starts at the new parent itself, so parenting an object to itself is refused too.
  for (SceneObject* g = parent; g; g = g->m_Parent) {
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
