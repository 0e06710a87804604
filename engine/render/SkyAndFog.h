#pragma once
// The look of the whole world: the sky material (its "_Tint" is the sky's colour
// overhead; towards the horizon the sky fades to the fog's colour), the ambient
// light (brighter from the sky, darker from the ground) and linear fog, whose
// end is also where drawing stops. One set for the
// running game; the stage code installs a copy of the sky material per stage so
// the shared asset never changes. Reset() restores the defaults (engine start,
// tests).
#include <memory>

#include <glm/vec4.hpp>

#include "engine/render/Material.h"

namespace engine {

class SkyAndFog {
 public:
  static const std::shared_ptr<Material>& Sky();
  static void SetSky(std::shared_ptr<Material> sky);
  static glm::vec4 Ambient();
  static void SetAmbient(glm::vec4 c);
  static bool FogOn();
  static void SetFogOn(bool on);
  static glm::vec4 FogTint();
  static void SetFogTint(glm::vec4 c);
  static float FogNear();
  static void SetFogNear(float d);
  static float FogFar();
  static void SetFogFar(float d);
  static void Reset();

  static constexpr const char* SKY_TINT = "_Tint";
};

}  // namespace engine
