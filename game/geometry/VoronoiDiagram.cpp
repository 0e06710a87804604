/*
 * Prints cell edges as text and empties or shifts a whole diagram, with the sites reached through
 * the triangulation that owns them.
 */
#include "game/geometry/VoronoiDiagram.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace game {

namespace {

std::string FormatFloat(float f) {
  if (std::isnan(f)) {
    return "NaN";
  }
  char buffer[32];
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
  // to_chars writes no terminating zero, so the string is built from the range up to end.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), f);
  (void)ec;
  return std::string(buffer, end);
#else
  // A standard library without floating-point to_chars: the shortest "%g"
  // form that reads back as the same float.
  for (int precision = 1; precision <= 9; ++precision) {
    std::snprintf(buffer, sizeof(buffer), "%.*g", precision, double(f));
    if (std::strtof(buffer, nullptr) == f) break;
  }
  return std::string(buffer);
#endif
}

}  // namespace

std::string VoronoiDiagram::Edge::ToString() const {
  if (Type == EdgeType::Segment) {
    return "VoronoiEdge(Segment, " + std::to_string(Site) + ", " + std::to_string(Vert0) + ", " +
           std::to_string(Vert1) + ")";
  }
  return "VoronoiEdge(Ray, " + std::to_string(Site) + ", " + std::to_string(Vert0) + ", (" + FormatFloat(Direction.x) +
         ", " + FormatFloat(Direction.y) + "))";
}

// The vectors keep their capacity, so a refill of similar size can reuse it.
void VoronoiDiagram::Clear() {
  m_Triangulation.Clear();
  m_Vertices.clear();
  m_Edges.clear();
  m_FirstEdgeBySite.clear();
}

void VoronoiDiagram::Translate(const glm::vec2& offset) {
  // Sites() is the triangulation's own vertex list, so this moves the triangulation too; triangles
  // and edges hold indices and stay valid.
  for (glm::vec2& site : Sites()) {
    site += offset;
  }
  for (glm::vec2& vertex : m_Vertices) {
    vertex += offset;
  }
}

}  // namespace game
