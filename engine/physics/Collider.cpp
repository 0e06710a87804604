/*
 * Keeps the PhysicsWorld's registrations in step with enabling, disabling and destruction, and
 * turns changed settings into new shape versions. Engine and world are looked up on every call,
 * and registration is skipped if either is absent.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// A copy takes the settings but is not registered here; that waits for its own OnEnabled.
Collider::Collider(const Collider& other)
    : Component(other),
      m_IsTrigger(other.m_IsTrigger),
      m_SeenByTriggers(other.m_SeenByTriggers),
      m_ShapeVersion(other.m_ShapeVersion) {}

Collider::~Collider() {
  if (auto* e = Engine::Current())
    if (auto* w = e->GetSystem<PhysicsWorld>()) w->Unregister(*this);
}

void Collider::SetTrigger(bool trigger) {
  // An equal value returns early, which spares the world a rebuild.
  if (m_IsTrigger == trigger) return;
  m_IsTrigger = trigger;
  MarkShapeChanged();
}

void Collider::SetSeenByTriggers(bool seen) {
  if (m_SeenByTriggers == seen) return;
  m_SeenByTriggers = seen;
  MarkShapeChanged();  // a fresh body, so no pair with a trigger outlives the change
}

PhysicsBody* Collider::Body() const { return Find<PhysicsBody>(); }

Bounds Collider::WorldBounds() const { return LocalBounds().Transformed(GetTransform().LocalToWorldMatrix()); }

void Collider::OnEnabled() {
  // Raised before the lookup, so the epoch moves even with no world.
  ++s_SetupEpoch;
  if (auto* e = Engine::Current())
    if (auto* w = e->GetSystem<PhysicsWorld>()) w->Register(*this);
}

void Collider::OnDisabled() {
  ++s_SetupEpoch;
  if (auto* e = Engine::Current())
    if (auto* w = e->GetSystem<PhysicsWorld>()) w->Unregister(*this);
}

}  // namespace engine
