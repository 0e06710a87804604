#pragma once
// A loose piece of wall held asleep and kinematic from start until OnBrake
// (bound to an authored event) wakes it and lets it fall.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ReferenceVisitor.h"
#include "engine/physics/PhysicsBody.h"

namespace game {

class CorrectWallPart : public engine::Component {
 public:
  ENGINE_COMPONENT(CorrectWallPart)
  ENGINE_REFERENCES(m_Rigidbody)
  void SetRigidbody(engine::PhysicsBody* body) { m_Rigidbody.Reset(body); }
  void OnStart() override;
  void OnBrake();

 private:
  engine::Ref<engine::PhysicsBody> m_Rigidbody;
};

}  // namespace game
