#include "game/geometry/VoronoiClipper.h"

#include <stdexcept>

namespace game {

namespace {

int32_t CornerOf(const std::vector<int32_t>& tris, int32_t ti, int32_t site) {
  for (int32_t c = 0; c < 3; ++c) {
    if (tris[static_cast<std::size_t>(ti + c)] == site) {
      return c;
    }
  }
  return -1;
}

// The site on the other side of a cell edge: the edge lies on the perpendicular bisector
// of its own site and this one. -1 when the edge does not name one (not made by
// VoronoiCalculator).
int32_t NeighbourSite(const VoronoiDiagram& diag, const VoronoiDiagram::Edge& edge) {
  const std::vector<int32_t>& tris = diag.Triangulation().Triangles();
  const auto triangleCount = static_cast<int32_t>(tris.size() / 3);
  if (edge.Vert0 < 0 || edge.Vert0 >= triangleCount) {
    return -1;
  }
  const int32_t tc = edge.Vert0 * 3;
  const int32_t a = CornerOf(tris, tc, edge.Site);
  if (a < 0) {
    return -1;
  }
  switch (edge.Type) {
    case VoronoiDiagram::EdgeType::RayCCW:
      return tris[static_cast<std::size_t>(tc + (a + 2) % 3)];
    case VoronoiDiagram::EdgeType::RayCW:
      return tris[static_cast<std::size_t>(tc + (a + 1) % 3)];
    case VoronoiDiagram::EdgeType::Segment: {
      if (edge.Vert1 < 0 || edge.Vert1 >= triangleCount) {
        return -1;
      }
      const int32_t tn = edge.Vert1 * 3;
      for (int32_t c = 1; c < 3; ++c) {
        const int32_t corner = tris[static_cast<std::size_t>(tc + (a + c) % 3)];
        if (CornerOf(tris, tn, corner) >= 0) {
          return corner;
        }
      }
      return -1;
    }
    default:
      return -1;
  }
}

// One cell edge as a half-plane: a point p is inside when Side(p) >= 0. Taken from the
// two sites the edge separates, Side(p) = (s - o) . (2p - s - o), which is twice the
// amount by which p is nearer to o than to s, scaled by |s - o|: non-negative exactly
// when p is at least as near to s. This is the same line as the one through the edge's
// Voronoi vertices, without their rounding (or their absence for a flat triangle).
struct HalfPlane {
  double Nx = 0.0;
  double Ny = 0.0;
  double Mx = 0.0;
  double My = 0.0;

  double Side(const glm::vec2& p) const { return Nx * (2.0 * p.x - Mx) + Ny * (2.0 * p.y - My); }
};

HalfPlane FromSites(const glm::vec2& s, const glm::vec2& o) {
  return {static_cast<double>(s.x) - o.x, static_cast<double>(s.y) - o.y, static_cast<double>(s.x) + o.x,
          static_cast<double>(s.y) + o.y};
}

// The line through lp with direction ld, cell on its left (an edge without a neighbour
// site to read it from).
HalfPlane FromLine(const glm::vec2& lp, const glm::vec2& ld) {
  // Left of ld is the direction (-ld.y, ld.x); Side = n . (2p - 2lp).
  return {-static_cast<double>(ld.y), static_cast<double>(ld.x), 2.0 * lp.x, 2.0 * lp.y};
}

void Append(std::vector<glm::vec2>& out, const glm::vec2& p) {
  if (out.empty() || out.back() != p) {
    out.push_back(p);
  }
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

    if (edge.Type != VoronoiDiagram::EdgeType::RayCCW && edge.Type != VoronoiDiagram::EdgeType::RayCW &&
        edge.Type != VoronoiDiagram::EdgeType::Segment) {
      throw std::logic_error("Haven't implemented voronoi halfplanes yet");
    }
    HalfPlane plane;
    const int32_t other = NeighbourSite(diag, edge);
    if (other >= 0 && static_cast<std::size_t>(other) < diag.Sites().size()) {
      plane = FromSites(diag.Sites()[siteIndex], diag.Sites()[static_cast<std::size_t>(other)]);
    } else {
      const glm::vec2 lp = vertices[static_cast<std::size_t>(edge.Vert0)];
      glm::vec2 ld = edge.Direction;
      if (edge.Type == VoronoiDiagram::EdgeType::RayCW) {
        ld = -edge.Direction;
      } else if (edge.Type == VoronoiDiagram::EdgeType::Segment) {
        ld = vertices[static_cast<std::size_t>(edge.Vert1)] - lp;
      }
      plane = FromLine(lp, ld);
    }

    const std::size_t count = m_pointsIn.size();
    for (std::size_t i = 0; i < count; ++i) {
      const glm::vec2 a = m_pointsIn[i];
      const glm::vec2 b = m_pointsIn[(i + 1 == count) ? 0 : i + 1];
      const double sa = plane.Side(a);
      const double sb = plane.Side(b);
      const bool ina = sa >= 0.0;
      const bool inb = sb >= 0.0;
      if (ina && inb) {
        Append(m_pointsOut, b);
      } else if (ina != inb) {
        // Where the side value changes sign along a -> b; the signs differ, so the
        // fraction is in [0, 1] and the point lies on the polygon's edge.
        const double t = sa / (sa - sb);
        const glm::vec2 x{static_cast<float>(a.x + (static_cast<double>(b.x) - a.x) * t),
                          static_cast<float>(a.y + (static_cast<double>(b.y) - a.y) * t)};
        Append(m_pointsOut, x);
        if (!ina) {
          Append(m_pointsOut, b);
        }
      }
    }
    while (m_pointsOut.size() > 1 && m_pointsOut.front() == m_pointsOut.back()) {
      m_pointsOut.pop_back();
    }
    std::swap(m_pointsIn, m_pointsOut);
  }

  clipped.assign(m_pointsIn.begin(), m_pointsIn.end());
}

}  // namespace game
