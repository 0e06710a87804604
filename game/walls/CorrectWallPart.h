#pragma once
// A loose piece of wall held asleep and kinematic from start until OnBrake
// (bound to an authored event) wakes it and lets it fall.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "game/stage/CopiedRefs.h"

namespace game {

class CorrectWallPart : public engine::Component, public ICopiedRefs {
 public:
  ENGINE_COMPONENT(CorrectWallPart)
  void SetRigidbody(engine::Rigidbody* body) { m_Rigidbody.Reset(body); }
  void OnStart() override;
  void OnBrake();
  void RemapCopiedRefs(const engine::SceneObject& original, engine::SceneObject& copy) override {
    copiedrefs::Remap(m_Rigidbody, original, copy);
  }

 private:
  engine::Ref<engine::Rigidbody> m_Rigidbody;
};

}  // namespace game
