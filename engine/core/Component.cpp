#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::Component(const Component& other) : Object(other), m_Enabled(other.m_Enabled) {}

Component::~Component() = default;

std::string Component::TypeName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : mangled;
  std::free(demangled);
  const std::string anon = "(anonymous namespace)::";
  for (size_t at; (at = name.find(anon)) != std::string::npos;) name.erase(at, anon.size());
  return name;
}

Transform& Component::GetTransform() const { return m_GameObject->GetTransform(); }
const std::string& Component::Name() const { return m_GameObject->Name(); }
bool Component::CompareTag(const std::string& tag) const { return m_GameObject->CompareTag(tag); }

bool Component::IsActiveAndEnabled() const {
  return m_Enabled && m_GameObject && m_GameObject->ActiveInHierarchy() && !m_DestroyQueued;
}

void Component::SetEnabled(bool enabled) {
  if (!CanBeDisabled() || m_Enabled == enabled) return;
  m_Enabled = enabled;
  if (!m_GameObject || !m_GameObject->IsLive() || !m_Awake || m_Destroyed) return;
  if (enabled && m_GameObject->ActiveInHierarchy())
    RunEnable();
  else if (!enabled)
    RunDisable();
}

void Component::RunEnable() {
  if (m_EnableCalled) return;
  m_EnableCalled = true;
  Ref<Component> self(this);
  Engine::Guard(this, "OnEnable", [&] { OnEnable(); });
  if (self)
    if (auto* e = Engine::Current()) e->QueueStart(*this);
}

void Component::RunDisable() {
  if (!m_EnableCalled) return;
  m_EnableCalled = false;
  Engine::Guard(this, "OnDisable", [&] { OnDisable(); });
}

void Component::RunDestroy() {
  if (!m_Awake || m_Destroyed) return;
  m_Destroyed = true;
  Engine::Guard(this, "OnDestroy", [&] { OnDestroy(); });
}

RoutineId Component::StartCoroutine(std::shared_ptr<IEnumerator> routine) {
  return Engine::Get().StartRoutine(*this, std::move(routine));
}
RoutineId Component::StartCoroutine(Routine routine) {
  return StartCoroutine(std::make_shared<Routine>(std::move(routine)));
}
void Component::StopCoroutine(RoutineId id) {
  if (auto* e = Engine::Current()) e->StopRoutine(id);
}
void Component::StopAllCoroutines() {
  if (auto* e = Engine::Current()) e->StopRoutines(*this);
}

}  // namespace engine
