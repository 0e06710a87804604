#include "game/geometry/VoronoiClipper.h"

#include "game/geometry/Geom.h"
#include "game/geometry/VectorExtensions.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <stdexcept>

namespace game {

namespace {

// The value whose sign Geom::ToTheLeft tests, for the same arguments.
float SideValue(const glm::vec2& p, const glm::vec2& l0, const glm::vec2& l1) {
  return (p.y - l0.y) * (l1.x - l0.x) - (p.x - l0.x) * (l1.y - l0.y);
}

}  // namespace

VoronoiClipper::VoronoiClipper() = default;

std::vector<glm::vec2> VoronoiClipper::ClipSite(const VoronoiDiagram& diag, const std::vector<glm::vec2>& polygon,
                                                int32_t site) {
  std::vector<glm::vec2> clipped;
  ClipSite(diag, polygon, site, clipped);
  return clipped;
}

void VoronoiClipper::ClipSite(const VoronoiDiagram& diag, const std::vector<glm::vec2>& polygon, int32_t site,
                              std::vector<glm::vec2>& clipped) {
  if (site < 0 || static_cast<std::size_t>(site) >= diag.Sites().size()) {
    throw std::out_of_range("Site out of range");
  }

  const std::vector<int32_t>& firstEdgeBySite = diag.FirstEdgeBySite();
  const std::vector<VoronoiDiagram::Edge>& edges = diag.Edges();
  const std::vector<glm::vec2>& vertices = diag.Vertices();
  const auto siteIndex = static_cast<std::size_t>(site);

  // No run of edges, or an empty one: the site is a corner of no triangle and has no cell.
  if (siteIndex >= firstEdgeBySite.size()) {
    clipped.clear();
    return;
  }
  const auto first = static_cast<std::size_t>(firstEdgeBySite[siteIndex]);
  const std::size_t end = (siteIndex + 1 < firstEdgeBySite.size())
                              ? static_cast<std::size_t>(firstEdgeBySite[siteIndex + 1])
                              : edges.size();
  if (first >= end) {
    clipped.clear();
    return;
  }

  m_pointsIn.assign(polygon.begin(), polygon.end());

  for (std::size_t ei = first; ei < end; ++ei) {
    const VoronoiDiagram::Edge& edge = edges[ei];
    m_pointsOut.clear();

    glm::vec2 lp;
    glm::vec2 ld;
    switch (edge.Type) {
      case VoronoiDiagram::EdgeType::RayCCW:
        lp = vertices[static_cast<std::size_t>(edge.Vert0)];
        ld = edge.Direction;
        break;
      case VoronoiDiagram::EdgeType::RayCW:
        lp = vertices[static_cast<std::size_t>(edge.Vert0)];
        ld = -edge.Direction;
        break;
      case VoronoiDiagram::EdgeType::Segment:
        lp = vertices[static_cast<std::size_t>(edge.Vert0)];
        ld = vertices[static_cast<std::size_t>(edge.Vert1)] - lp;
        break;
      default:
        throw std::logic_error("Haven't implemented voronoi halfplanes yet");
    }

    const glm::vec2 lq = lp + ld;
    const std::size_t count = m_pointsIn.size();
    for (std::size_t i = 0; i < count; ++i) {
      const glm::vec2 a = m_pointsIn[i];
      const glm::vec2 b = m_pointsIn[(i + 1 == count) ? 0 : i + 1];
      const bool ina = Geom::ToTheLeft(a, lp, lq);
      const bool inb = Geom::ToTheLeft(b, lp, lq);
      if (ina && inb) {
        m_pointsOut.push_back(b);
      } else if (ina != inb) {
        glm::vec2 x = Geom::LineLineIntersection(lp, glm::normalize(ld), a, glm::normalize(b - a));
        if (!VectorExtensions::IsReal(x)) {
          // Too flat a crossing for the line intersection: both ends lie next to the
          // line, so take the point where the side value changes sign.
          const float sa = SideValue(a, lp, lq);
          const float sb = SideValue(b, lp, lq);
          const float t = std::clamp(sa / (sa - sb), 0.0f, 1.0f);
          x = a + (b - a) * t;
        }
        m_pointsOut.push_back(x);
        if (!ina) {
          m_pointsOut.push_back(b);
        }
      }
    }
    std::swap(m_pointsIn, m_pointsOut);
  }

  clipped.assign(m_pointsIn.begin(), m_pointsIn.end());
}

}  // namespace game
