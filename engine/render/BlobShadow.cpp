#include "engine/render/BlobShadow.h"

#include "engine/render/Registry.h"

namespace engine {
namespace {
Registry<BlobShadow>& TheRegistry() {
  static Registry<BlobShadow> registry;
  return registry;
}
}  // namespace

const std::vector<BlobShadow*>& BlobShadow::AllEnabled() { return TheRegistry().Items(); }
void BlobShadow::OnEnabled() { TheRegistry().Add(this, m_RegistrySlot); }
void BlobShadow::OnDisabled() { TheRegistry().Remove(m_RegistrySlot); }

}  // namespace engine
