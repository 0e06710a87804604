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

class RenderSettings {
 public:
  static const std::shared_ptr<Material>& Skybox();
  static void SetSkybox(std::shared_ptr<Material> sky);
  static glm::vec4 AmbientLight();
  static void SetAmbientLight(glm::vec4 c);
  static bool Fog();
  static void SetFog(bool on);
  static glm::vec4 FogColor();
  static void SetFogColor(glm::vec4 c);
  static float FogStartDistance();
  static void SetFogStartDistance(float d);
  static float FogEndDistance();
  static void SetFogEndDistance(float d);
  static void Reset();

  static constexpr const char* SKY_TINT = "_Tint";
};

}  // namespace engine
