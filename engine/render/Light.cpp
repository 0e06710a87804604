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

glm::vec3 Light::Direction() const { return GetTransform().Forward(); }
Light* Light::Active() { return TheRegistry().Items().empty() ? nullptr : TheRegistry().Items().front(); }
void Light::OnEnabled() { TheRegistry().Add(this, m_RegistrySlot); }
void Light::OnDisabled() { TheRegistry().Remove(m_RegistrySlot); }

}  // namespace engine
