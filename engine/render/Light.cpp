/*
 * Keeps the enabled lights in one registry, from which the active one is picked by age.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/Registry.h"

namespace engine {
namespace {
Registry<Light>& TheRegistry() {
  static Registry<Light> registry;
  return registry;
}
}  // namespace

Light::Light() { ListWhileEnabled(TheRegistry()); }
// Each constructor lists its own object, so a copy competes for Active() separately.
Light::Light(const Light& o) : Component(o), m_Color(o.m_Color), m_Intensity(o.m_Intensity) {
  ListWhileEnabled(TheRegistry());
}

glm::vec3 Light::Direction() const { return GetTransform().Forward(); }
Light* Light::Active() { return TheRegistry().Oldest(); }

}  // namespace engine
