/*
 * Formats a renderer's bounds as centre and extents, and logs them for each listed renderer whose
 * reference still resolves.
 */
#include "game/debug/CheckBounds.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace game {

std::string CheckBounds::BoundsText(const engine::Bounds& b) {
  // snprintf cuts the text to fit, so huge coordinates shorten it and cannot overrun the buffer.
  char buf[160];
  const glm::vec3 c = b.Center(), e = b.Extents();
  std::snprintf(buf, sizeof buf, "Center: (%.2f, %.2f, %.2f), Extents: (%.2f, %.2f, %.2f)", c.x, c.y, c.z, e.x, e.y,
                e.z);
  return buf;
}

void CheckBounds::OnStart() {
  for (const auto& ref : m_MeshList)
    if (engine::MeshDrawer* r = ref.Get()) engine::Log::Info(r->Owner().Name() + " " + BoundsText(r->GetBounds()));
}

}  // namespace game
