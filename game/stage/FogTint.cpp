/*
 * Passes the fog material's colour to the scene fog on each update, alpha fixed at 1.
 */
#include "game/stage/FogTint.h"

#include <glm/vec3.hpp>

#include "engine/render/SkyAndFog.h"

namespace game {

void FogTint::BehaviourUpdate() {
  if (m_FogMaterial) engine::SkyAndFog::SetFogTint(glm::vec4(glm::vec3(m_FogMaterial->Color()), 1.f));
}

}  // namespace game
