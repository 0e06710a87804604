#pragma once
// A trigger ahead of a correct panel: when a "Player" collider enters it, the
// panel slab's rigid body is made dynamic (no longer kinematic) so it can be
// struck. Absent body: nothing happens. Repeats are harmless.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ReferenceVisitor.h"
#include "engine/physics/PhysicsBody.h"

namespace game {

class BrakableWallSetter : public engine::Component {
 public:
  ENGINE_COMPONENT(BrakableWallSetter)
  ENGINE_REFERENCES(m_WallRigidbody)
  void SetWallRigidbody(engine::PhysicsBody* body) { m_WallRigidbody.Reset(body); }
  engine::PhysicsBody* WallRigidbody() const { return m_WallRigidbody.Get(); }
  void OnTriggerBegin(engine::Collider& other) override;

 private:
  engine::Ref<engine::PhysicsBody> m_WallRigidbody;
};

}  // namespace game
