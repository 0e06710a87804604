#pragma once
// Keeps the scene's distance fog the colour of the fog material (which the
// side buildings tint per stage), so the fog bank and the haze agree.
#include <memory>

#include "engine/render/Material.h"
#include "game/frame/UpdatableBehaviour.h"

namespace game {

class FogTint : public UpdatableBehaviour {
 public:
  ENGINE_COMPONENT(FogTint)
  void SetFogMaterial(std::shared_ptr<engine::Material> m) { m_FogMaterial = std::move(m); }

  void OnBehaviourStart() override { BehaviourUpdate(); }
  void OnBehaviourDestory() override {}
  void BehaviourUpdate() override;
  void BehaviourFixedUpdate() override {}
  void BehaviourLateUpdate() override {}

 private:
  std::shared_ptr<engine::Material> m_FogMaterial;
};

}  // namespace game
