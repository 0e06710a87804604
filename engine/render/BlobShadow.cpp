/*
 * Keeps a registry of the enabled blob shadows; both constructors enlist the component, so a copy
 * is listed as well and AllEnabled can return the registry's own items.
 */
#include "engine/render/BlobShadow.h"

#include "engine/render/Registry.h"

namespace engine {
namespace {
Registry<BlobShadow>& TheRegistry() {
  static Registry<BlobShadow> registry;
  return registry;
}
}  // namespace

BlobShadow::BlobShadow() { ListWhileEnabled(TheRegistry()); }
BlobShadow::BlobShadow(const BlobShadow& o)
    : Component(o), m_Radius(o.m_Radius), m_Strength(o.m_Strength), m_Footprint(o.m_Footprint) {
  ListWhileEnabled(TheRegistry());
}

const std::vector<BlobShadow*>& BlobShadow::AllEnabled() { return TheRegistry().Items(); }

}  // namespace engine
