#pragma once
// The scene's directional light (the sun over the corridor). Light travels along
// its object's +z. The first enabled light is the one used; ambient comes from
// RenderSettings.
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"

namespace engine {

class Light final : public Component {
 public:
  ENGINE_COMPONENT(Light)
  Light() = default;
  Light(const Light& o) : Component(o), m_Color(o.m_Color), m_Intensity(o.m_Intensity) {}

  glm::vec4 Color() const { return m_Color; }
  void SetColor(glm::vec4 c) { m_Color = c; }
  float Intensity() const { return m_Intensity; }
  void SetIntensity(float i) { m_Intensity = i; }
  glm::vec3 Direction() const;  // world direction the light travels

  static Light* Active();  // the first enabled light, or nullptr

  void OnEnabled() override;
  void OnDisabled() override;

 private:
  glm::vec4 m_Color{1.f, 0.96f, 0.9f, 1.f};
  float m_Intensity = 1.f;
  int32_t m_RegistrySlot = -1;
};

}  // namespace engine
