/*
 * Drives a component through enable, disable and destroy, and keeps it in its ComponentLists while
 * it is enabled. m_EnableCalled, m_Created and m_Destroyed record which hooks have run, so
 * repeated calls do not run a hook twice in a row. Each listing stores the component's position in
 * that list, with -1 for not listed.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

Component::Component(const Component& other) : Object(other), m_Enabled(other.m_Enabled) {
  // The copy remembers the same lists but is in none of them until it is enabled itself.
  for (const Listing& l : other.m_Listings) m_Listings.push_back({l.List, -1});
}

Component::~Component() { LeaveLists(); }

void Component::ListWhileEnabled(ComponentList& list) {
  for (const Listing& l : m_Listings)
    if (l.List == &list) return;
  m_Listings.push_back({&list, -1});
  // A component already enabled joins now, since its RunEnable has passed.
  if (m_EnableCalled) JoinLists();
}

void Component::JoinLists() {
  for (Listing& l : m_Listings)
    if (l.Position < 0) l.Position = static_cast<int64_t>(l.List->Insert(*this));
}

void Component::LeaveLists() {
  for (Listing& l : m_Listings) {
    if (l.Position < 0) continue;
    const size_t at = static_cast<size_t>(l.Position);
    // Erase may fill the freed slot with another component and return it; that one's stored
    // position must then become this slot, or its own removal would hit the wrong entry.
    l.Position = -1;
    if (Component* moved = l.List->Erase(at))
      for (Listing& m : moved->m_Listings)
        if (m.List == l.List) m.Position = static_cast<int64_t>(at);
  }
}

void ComponentList::Forget(Component& c, const ComponentList& list) {
  // Clears the position without calling the list, so a later LeaveLists skips it.
  for (auto& l : c.m_Listings)
    if (l.List == &list) l.Position = -1;
}

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  // Falls back to the mangled name when demangling fails.
  std::string name = (status == 0 && demangled) ? demangled : mangled;
  std::free(demangled);
  const std::string anon = "(anonymous namespace)::";
  // Turns a name like engine::(anonymous namespace)::Foo into engine::Foo.
  for (size_t at; (at = name.find(anon)) != std::string::npos;) name.erase(at, anon.size());
  return name;
}

Transform& Component::GetTransform() const { return m_Owner->GetTransform(); }
const std::string& Component::Name() const { return m_Owner->Name(); }
bool Component::HasTag(const std::string& tag) const { return m_Owner->HasTag(tag); }

bool Component::IsInEffect() const {
  return m_Enabled && m_Owner && !m_DestroyQueued && !m_Owner->m_DestroyQueued && m_Owner->IsOnInTree();
}

void Component::SetEnabled(bool enabled) {
  if (!CanBeDisabled() || m_Enabled == enabled) return;
  m_Enabled = enabled;
  // The flag is stored even when no hook may run yet.
  if (!m_Owner || !m_Owner->IsLive() || !m_Created || m_Destroyed) return;
  if (enabled && m_Owner->IsOnInTree())
    RunEnable();
  else if (!enabled)
    RunDisable();
}

void Component::RunEnable() {
  // An object queued for destruction (a duplicate manager) is never enabled again.
  if (m_EnableCalled || m_DestroyQueued || (m_Owner && m_Owner->m_DestroyQueued)) return;
  // Set before the hook, so that OnEnabled can disable the component again and RunDisable will
  // act.
  m_EnableCalled = true;
  JoinLists();
  Ref<Component> self(this);
  Engine::Guard(this, "OnEnabled", [&] { OnEnabled(); });
  // OnEnabled may have destroyed this component, in which case no start is queued.
  if (self)
    if (auto* e = Engine::Current()) e->QueueStart(*this);
}

void Component::RunDisable() {
  if (!m_EnableCalled) return;
  m_EnableCalled = false;
  // Leaves the lists first, so OnDisabled runs with the component already unlisted.
  LeaveLists();
  Engine::Guard(this, "OnDisabled", [&] { OnDisabled(); });
}

void Component::RunDestroy() {
  // OnDestroyed runs at most once, and not for a component that was never created.
  if (!m_Created || m_Destroyed) return;
  m_Destroyed = true;
  Engine::Guard(this, "OnDestroyed", [&] { OnDestroyed(); });
}

RoutineId Component::StartRoutine(std::shared_ptr<IRoutine> routine) {
  return Engine::Get().StartRoutine(*this, std::move(routine));
}
RoutineId Component::StartRoutine(Routine routine) {
  return StartRoutine(std::make_shared<Routine>(std::move(routine)));
}
void Component::StopRoutine(RoutineId id) {
  if (auto* e = Engine::Current()) e->StopRoutine(id);
}
void Component::StopAllRoutines() {
  if (auto* e = Engine::Current()) e->StopRoutines(*this);
}

}  // namespace engine
