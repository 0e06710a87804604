#include "game/geometry/VoronoiCalculator.h"

#include "game/geometry/ExactPredicates.h"
#include "game/geometry/Geom.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace game {

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

glm::vec2 Corner(const std::vector<glm::vec2>& verts, const std::vector<int32_t>& tris, int32_t at) {
  return verts[static_cast<std::size_t>(tris[static_cast<std::size_t>(at)])];
}

glm::vec2 Centroid(const std::vector<glm::vec2>& verts, const std::vector<int32_t>& tris, int32_t ti) {
  return Geom::TriangleCentroid(Corner(verts, tris, ti), Corner(verts, tris, ti + 1), Corner(verts, tris, ti + 2));
}

int32_t CornerOf(const std::vector<int32_t>& tris, int32_t ti, int32_t site) {
  for (int32_t c = 0; c < 3; ++c) {
    if (tris[static_cast<std::size_t>(ti + c)] == site) {
      return c;
    }
  }
  return 0;  // Unreachable: the entry was made from this triangle's corners.
}

// Two neighbouring triangles around a site stand for one Voronoi vertex exactly when
// their four corners lie on one circle; then the segment between their circumcentres is
// empty and its direction noise. Decided by the exact in-circle sign of the corner of `tn`
// that is not a corner of `tc`, so the answer does not depend on the sites' scale.
bool SameVertex(const std::vector<glm::vec2>& verts, const std::vector<int32_t>& tris, int32_t tc, int32_t tn) {
  int32_t apart = -1;
  for (int32_t c = 0; c < 3; ++c) {
    const int32_t corner = tris[static_cast<std::size_t>(tn + c)];
    if (corner != tris[static_cast<std::size_t>(tc)] && corner != tris[static_cast<std::size_t>(tc + 1)] &&
        corner != tris[static_cast<std::size_t>(tc + 2)]) {
      if (apart >= 0) {
        return false;  // Two corners apart: the triangles share no edge.
      }
      apart = corner;
    }
  }
  if (apart < 0) {
    return true;  // The same three corners.
  }
  return ExactPredicates::InCircle(Corner(verts, tris, tc), Corner(verts, tris, tc + 1), Corner(verts, tris, tc + 2),
                                   verts[static_cast<std::size_t>(apart)]) == 0;
}

bool InLowerHalf(const glm::vec2& d) { return d.y < 0.0f || (d.y == 0.0f && d.x < 0.0f); }

}  // namespace

int32_t VoronoiCalculator::PTComparer::Compare(const PointTriangle& pt0, const PointTriangle& pt1) const {
  if (pt0.Point != pt1.Point) {
    return pt0.Point < pt1.Point ? -1 : 1;
  }
  if (pt0.Triangle == pt1.Triangle) {
    return 0;
  }
  return CompareAngles(pt0, pt1);
}

int32_t VoronoiCalculator::PTComparer::CompareAngles(const PointTriangle& pt0, const PointTriangle& pt1) const {
  const std::vector<glm::vec2>& verts = *m_verts;
  const std::vector<int32_t>& tris = *m_tris;
  const glm::vec2 s = verts[static_cast<std::size_t>(pt0.Point)];
  const glm::vec2 d0 = Centroid(verts, tris, pt0.Triangle) - s;
  const glm::vec2 d1 = Centroid(verts, tris, pt1.Triangle) - s;

  const bool lower0 = InLowerHalf(d0);
  const bool lower1 = InLowerHalf(d1);
  if (lower0 != lower1) {
    return lower0 ? 1 : -1;
  }
  const float c = d0.x * d1.y - d0.y * d1.x;
  if (c > 0.0f) {
    return -1;
  }
  if (c < 0.0f) {
    return 1;
  }
  return 0;
}

VoronoiCalculator::VoronoiCalculator() = default;

VoronoiDiagram VoronoiCalculator::CalculateDiagram(const std::vector<glm::vec2>& inputVertices) {
  VoronoiDiagram result;
  CalculateDiagram(inputVertices, result);
  return result;
}

void VoronoiCalculator::CalculateDiagram(const std::vector<glm::vec2>& inputVertices, VoronoiDiagram& result) {
  if (inputVertices.size() < 3) {
    throw std::logic_error("Not implemented for < 3 vertices");
  }
  if (&inputVertices == &result.Sites()) {
    // The diagram is cleared before it is refilled, and that would empty the input.
    const std::vector<glm::vec2> copy = inputVertices;
    Calculate(copy, result);
  } else {
    Calculate(inputVertices, result);
  }
}

bool VoronoiCalculator::SharesEdge(const std::vector<int32_t>& tris, int32_t ti0, int32_t ti1) {
  int32_t shared = 0;
  for (int32_t i = 0; i < 3; ++i) {
    const int32_t corner = tris[static_cast<std::size_t>(ti0 + i)];
    for (int32_t j = 0; j < 3; ++j) {
      if (corner == tris[static_cast<std::size_t>(ti1 + j)]) {
        ++shared;
        break;
      }
    }
  }
  return shared >= 2;
}

void VoronoiCalculator::SortPoints(const std::vector<glm::vec2>& verts, const std::vector<int32_t>& tris) {
  // The site order is exact integer work, so a library sort is safe for it. Around one
  // site the angle order is float arithmetic and rounding can make it non-transitive for
  // nearly parallel directions; std::sort may then run off the list, so each site's few
  // entries are ordered by insertion instead, which stays in bounds whatever the
  // comparer answers and keeps ties in triangle order.
  std::sort(m_pts.begin(), m_pts.end(), [](const PointTriangle& a, const PointTriangle& b) {
    return a.Point != b.Point ? a.Point < b.Point : a.Triangle < b.Triangle;
  });

  m_cmp.SetVerts(&verts);
  m_cmp.SetTris(&tris);
  std::size_t start = 0;
  while (start < m_pts.size()) {
    std::size_t end = start + 1;
    while (end < m_pts.size() && m_pts[end].Point == m_pts[start].Point) {
      ++end;
    }
    for (std::size_t i = start + 1; i < end; ++i) {
      const PointTriangle moving = m_pts[i];
      std::size_t j = i;
      while (j > start && m_cmp.Compare(moving, m_pts[j - 1]) < 0) {
        m_pts[j] = m_pts[j - 1];
        --j;
      }
      m_pts[j] = moving;
    }
    start = end;
  }
  m_cmp.SetVerts(nullptr);
  m_cmp.SetTris(nullptr);
}

void VoronoiCalculator::Calculate(const std::vector<glm::vec2>& inputVertices, VoronoiDiagram& result) {
  DelaunayTriangulation& triangulation = result.Triangulation();
  result.Clear();
  m_delCalc.CalculateTriangulation(inputVertices, triangulation);

  m_pts.clear();
  const std::vector<glm::vec2>& verts = triangulation.Vertices();
  const std::vector<int32_t>& tris = triangulation.Triangles();
  std::vector<glm::vec2>& centers = result.Vertices();
  std::vector<VoronoiDiagram::Edge>& edges = result.Edges();
  std::vector<int32_t>& firstEdgeBySite = result.FirstEdgeBySite();
  if (m_pts.capacity() < tris.size()) {
    m_pts.reserve(tris.size());
  }
  if (edges.capacity() < tris.size()) {
    edges.reserve(tris.size());
  }

  const auto triangleCorners = static_cast<int32_t>(tris.size());
  for (int32_t ti = 0; ti < triangleCorners; ti += 3) {
    centers.push_back(
        Geom::CircumcircleCenter(Corner(verts, tris, ti), Corner(verts, tris, ti + 1), Corner(verts, tris, ti + 2)));
  }
  for (int32_t ti = 0; ti < triangleCorners; ti += 3) {
    m_pts.push_back({tris[static_cast<std::size_t>(ti)], ti});
    m_pts.push_back({tris[static_cast<std::size_t>(ti + 1)], ti});
    m_pts.push_back({tris[static_cast<std::size_t>(ti + 2)], ti});
  }

  SortPoints(verts, tris);

  const auto ptCount = static_cast<int32_t>(m_pts.size());
  int32_t start = 0;
  while (start < ptCount) {
    const int32_t site = m_pts[static_cast<std::size_t>(start)].Point;
    int32_t end = start;
    while (end + 1 < ptCount && m_pts[static_cast<std::size_t>(end + 1)].Point == site) {
      ++end;
    }
    const int32_t count = end - start;

    // Sites that are a corner of no triangle get an empty run, so entry s stays site s.
    while (static_cast<int32_t>(firstEdgeBySite.size()) < site) {
      firstEdgeBySite.push_back(static_cast<int32_t>(edges.size()));
    }
    firstEdgeBySite.push_back(static_cast<int32_t>(edges.size()));

    const glm::vec2 s = verts[static_cast<std::size_t>(site)];
    for (int32_t c = start; c <= end; ++c) {
      const int32_t n = (c + 1 > end) ? start : c + 1;
      const int32_t tc = m_pts[static_cast<std::size_t>(c)].Triangle;
      const int32_t tn = m_pts[static_cast<std::size_t>(n)].Triangle;

      bool openGap = false;
      if (count == 0) {
        openGap = true;
      } else if (count == 1) {
        openGap = Geom::ToTheLeft(Centroid(verts, tris, tc), s, Centroid(verts, tris, tn));
      } else {
        openGap = !SharesEdge(tris, tc, tn);
      }

      if (openGap) {
        const int32_t a = CornerOf(tris, tc, site);
        const int32_t b = CornerOf(tris, tn, site);
        const glm::vec2 u0 = Corner(verts, tris, tc + (a + 2) % 3) - Corner(verts, tris, tc + a);
        const glm::vec2 u1 = Corner(verts, tris, tn + b) - Corner(verts, tris, tn + (b + 1) % 3);
        edges.emplace_back(VoronoiDiagram::EdgeType::RayCCW, site, tc / 3, -1, Geom::RotateRightAngle(u0));
        edges.emplace_back(VoronoiDiagram::EdgeType::RayCW, site, tn / 3, -1, Geom::RotateRightAngle(u1));
      } else if (!SameVertex(verts, tris, tc, tn)) {
        edges.emplace_back(VoronoiDiagram::EdgeType::Segment, site, tc / 3, tn / 3, glm::vec2(NaN, NaN));
      }
    }
    start = end + 1;
  }
}

}  // namespace game
