#pragma once
// Where what a scene object draws lands on a camera's screen, and whether two
// screen rectangles overlap: for tests that check what the player can see.
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Rect.h"

namespace testsupport {

inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.XMin() < b.XMax() && b.XMin() < a.XMax() && a.YMin() < b.YMax() && b.YMin() < a.YMax();
}

// The screen rectangle (pixels, origin bottom-left) round what is drawn in
// object's tree; false when nothing is drawn or any of it is behind the
// camera (it is passing out of view).
inline bool OnScreen(const engine::SceneObject& object, const engine::Camera& camera, glm::vec2 size,
                     engine::Rect& out) {
  std::vector<engine::Renderer*> drawers;
  object.FindAllInTree(drawers, false);
  glm::vec2 lo(1e9f), hi(-1e9f);
  bool any = false;
  for (const engine::Renderer* r : drawers) {
    const engine::Bounds b = r->GetBounds();
    if (b.IsEmpty()) continue;
    for (int c = 0; c < 8; ++c) {
      const glm::vec3 p((c & 1) ? b.Max().x : b.Min().x, (c & 2) ? b.Max().y : b.Min().y,
                        (c & 4) ? b.Max().z : b.Min().z);
      const glm::vec3 s = camera.ScreenPointOf(p, size);
      if (s.z <= camera.Near()) return false;
      lo = glm::min(lo, glm::vec2(s));
      hi = glm::max(hi, glm::vec2(s));
      any = true;
    }
  }
  out = engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return any;
}

}  // namespace testsupport
