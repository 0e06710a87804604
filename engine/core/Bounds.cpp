/*
 * Grows and transforms boxes stored as centre and half-size.
 */
#include "engine/core/Bounds.h"

#include <cmath>
#include <glm/common.hpp>

namespace engine {

void Bounds::SetMinMax(glm::vec3 min, glm::vec3 max) {
  m_Center = (min + max) * 0.5f;
  m_Extents = (max - min) * 0.5f;
}

void Bounds::Encapsulate(glm::vec3 p) {
  // Without this case the inverted corners of Empty() (min 1, max -1) would stretch a box around 5
  // to 1..5.
  if (IsEmpty()) {
    m_Center = p;
    m_Extents = glm::vec3(0.f);
    return;
  }
  SetMinMax(glm::min(Min(), p), glm::max(Max(), p));
}

Bounds Bounds::Empty() {
  Bounds b;
  b.m_Extents = glm::vec3(-1.f);
  return b;
}

Bounds Bounds::Transformed(const glm::mat4& m) const {
  if (IsEmpty()) return *this;
  // Arvo's method: the world extents are the absolute matrix times the extents.
  Bounds out;
  out.m_Center = glm::vec3(m * glm::vec4(m_Center, 1.f));
  for (int r = 0; r < 3; ++r) {
    float e = 0.f;
    // glm indexes column first, so m[c][r] walks row r. A quarter turn about z takes extents (2,
    // 1, 0) to (1, 2, 0).
    for (int c = 0; c < 3; ++c) e += std::fabs(m[c][r]) * m_Extents[c];
    out.m_Extents[r] = e;
  }
  return out;
}

}  // namespace engine
