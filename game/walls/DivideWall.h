#pragma once
// A divider between two answer slots: every physics step a "Player" body stays
// in contact, it is pushed sideways away from the divider by an impulse of
// ReflectPower along world x (towards +x when exactly in line).
#include "engine/core/Component.h"

namespace game {

class DivideWall : public engine::Component {
 public:
  ENGINE_COMPONENT(DivideWall)
  float ReflectPower() const { return m_ReflectPower; }
  void SetReflectPower(float power) { m_ReflectPower = power; }
  void OnCollisionStay(const engine::Collision& collision) override;

 private:
  float m_ReflectPower = 1.f;
};

}  // namespace game
