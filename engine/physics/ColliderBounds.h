#pragma once
// An axis-aligned box given by centre and half extents: what a collider reports
// as its world bounds. Kept apart from the renderer's Bounds so the physics
// library needs nothing of rendering.
#include <algorithm>
#include <cfloat>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct ColliderBounds {
  glm::vec3 Center{0.f};
  glm::vec3 Extents{0.f};  // half the size along each axis

  glm::vec3 Size() const { return Extents * 2.f; }
  glm::vec3 Min() const { return Center - Extents; }
  glm::vec3 Max() const { return Center + Extents; }
  static ColliderBounds FromMinMax(glm::vec3 lo, glm::vec3 hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }
  bool Contains(glm::vec3 p) const {
    glm::vec3 d = glm::abs(p - Center);
    return d.x <= Extents.x && d.y <= Extents.y && d.z <= Extents.z;
  }
  bool Intersects(const ColliderBounds& o) const {
    glm::vec3 d = glm::abs(o.Center - Center), e = o.Extents + Extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
  }
  // The world box around this local box carried by matrix m (all 8 corners).
  ColliderBounds Transformed(const glm::mat4& m) const {
    glm::vec3 lo(FLT_MAX), hi(-FLT_MAX);
    for (int i = 0; i < 8; ++i) {
      glm::vec3 c = Center + Extents * glm::vec3(i & 1 ? 1.f : -1.f, i & 2 ? 1.f : -1.f, i & 4 ? 1.f : -1.f);
      glm::vec3 w = glm::vec3(m * glm::vec4(c, 1.f));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
    }
    return FromMinMax(lo, hi);
  }
};

}  // namespace engine
