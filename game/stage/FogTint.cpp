#include "game/stage/FogTint.h"

#include <glm/vec3.hpp>

#include "engine/render/RenderSettings.h"

namespace game {

void FogTint::BehaviourUpdate() {
  if (m_FogMaterial) engine::RenderSettings::SetFogColor(glm::vec4(glm::vec3(m_FogMaterial->Color()), 1.f));
}

}  // namespace game
