#include "game/geometry/VoronoiDiagram.h"

#include <charconv>
#include <cmath>

namespace game {

namespace {

std::string FormatFloat(float f) {
  if (std::isnan(f)) {
    return "NaN";
  }
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), f);
  (void)ec;
  return std::string(buffer, end);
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

void VoronoiDiagram::Clear() {
  m_Triangulation.Clear();
  m_Vertices.clear();
  m_Edges.clear();
  m_FirstEdgeBySite.clear();
}

}  // namespace game
