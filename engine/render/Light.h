#pragma once
// The scene's directional light (the sun over the corridor). Light travels along
// its object's +z. The first enabled light is the one used; ambient comes from
// SkyAndFog.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class Light final : public Component {
 public:
  ENGINE_COMPONENT(Light)
  Light();
  Light(const Light& o);

  glm::vec4 Color() const { return m_Color; }
  void SetColor(glm::vec4 c) { m_Color = c; }
  float Intensity() const { return m_Intensity; }
  void SetIntensity(float i) { m_Intensity = i; }
  glm::vec3 Direction() const;  // world direction the light travels

  static Light* Active();  // the enabled light enabled first, or nullptr

 private:
  glm::vec4 m_Color{1.f, 0.96f, 0.9f, 1.f};
  float m_Intensity = 1.f;
};

}  // namespace engine
