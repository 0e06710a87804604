/*
 * Empties the two lists, or checks them in two passes: index validity, then empty circumcircles.
 */
#include "game/geometry/DelaunayTriangulation.h"

#include "game/geometry/Geom.h"

namespace game {

void DelaunayTriangulation::Clear() {
  m_Vertices.clear();
  m_Triangles.clear();
}

bool DelaunayTriangulation::Verify() const {
  if (m_Triangles.size() % 3 != 0) {
    return false;
  }
  const auto vertexCount = static_cast<int64_t>(m_Vertices.size());
  // Must finish before the circle tests, which index m_Vertices without a bounds check.
  for (const int32_t index : m_Triangles) {
    if (index < 0 || index >= vertexCount) {
      return false;
    }
  }
  for (std::size_t t = 0; t < m_Triangles.size(); t += 3) {
    const glm::vec2& c0 = m_Vertices[m_Triangles[t]];
    const glm::vec2& c1 = m_Vertices[m_Triangles[t + 1]];
    const glm::vec2& c2 = m_Vertices[m_Triangles[t + 2]];
    // The triangle's own corners are tested too, but they lie on the circle (sign 0), so they
    // pass.
    for (const glm::vec2& p : m_Vertices) {
      if (Geom::InsideCircumcircle(p, c0, c1, c2)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace game
