#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::Collider(const Collider& other)
    : Component(other), m_IsTrigger(other.m_IsTrigger), m_ShapeVersion(other.m_ShapeVersion) {}

Collider::~Collider() {
  if (auto* e = Engine::Current())
    if (auto* w = e->GetSystem<PhysicsWorld>()) w->Unregister(*this);
}

void Collider::SetIsTrigger(bool trigger) {
  if (m_IsTrigger == trigger) return;
  m_IsTrigger = trigger;
  MarkShapeChanged();
}

Rigidbody* Collider::AttachedRigidbody() const { return GetComponent<Rigidbody>(); }

Bounds Collider::WorldBounds() const { return LocalBounds().Transformed(GetTransform().LocalToWorldMatrix()); }

void Collider::OnEnable() {
  if (auto* e = Engine::Current())
    if (auto* w = e->GetSystem<PhysicsWorld>()) w->Register(*this);
}

void Collider::OnDisable() {
  if (auto* e = Engine::Current())
    if (auto* w = e->GetSystem<PhysicsWorld>()) w->Unregister(*this);
}

}  // namespace engine
