#pragma once
// VoronoiDiagram: the Voronoi cells of a set of sites, as the breakable surface needs them
// to cut its outline into shards (through VoronoiClipper).
//
// Contract: made by VoronoiCalculator. Sites() is the very list Triangulation().Vertices()
// (not a copy), so refilling or clearing one changes the other. Vertices()[t] is the
// circumcentre of triangle t of the triangulation (NaN for a nearly flat triangle). Edges()
// are grouped by site, counter-clockwise around it; FirstEdgeBySite()[s] is where the
// edges of site s start, and they run to the next entry, or to the end of Edges() for the
// last entry. A site with no entry, or with an empty run, has no cell: it is a corner of
// no triangle (a repeated point, or an input on one line).

#include "game/geometry/DelaunayTriangulation.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class VoronoiDiagram {
 public:
  enum class EdgeType : int32_t {
    Line = 0,
    RayCCW = 1,
    RayCW = 2,
    Segment = 3,
  };

  // One edge of the cell of Site. A segment runs between the circumcentres Vert0 and
  // Vert1 (Direction NaN); a ray starts at Vert0 (Vert1 = -1) and Direction points from
  // there outwards, away from the hull of the sites. For RayCW the cell's boundary runs
  // along the ray the other way, which is why the clipper negates it.
  struct Edge {
    EdgeType Type;
    int32_t Site;
    int32_t Vert0;
    int32_t Vert1;
    glm::vec2 Direction;

    Edge(EdgeType type, int32_t site, int32_t vert0, int32_t vert1, const glm::vec2& direction)
        : Type(type), Site(site), Vert0(vert0), Vert1(vert1), Direction(direction) {}

    // "VoronoiEdge(Segment, site, vert0, vert1)" or "VoronoiEdge(Ray, site, vert0, (dx, dy))",
    // numbers in their shortest round-trip form.
    std::string ToString() const;
  };

  DelaunayTriangulation& Triangulation() { return m_Triangulation; }
  const DelaunayTriangulation& Triangulation() const { return m_Triangulation; }
  std::vector<glm::vec2>& Sites() { return m_Triangulation.Vertices(); }
  const std::vector<glm::vec2>& Sites() const { return m_Triangulation.Vertices(); }
  std::vector<glm::vec2>& Vertices() { return m_Vertices; }
  const std::vector<glm::vec2>& Vertices() const { return m_Vertices; }
  std::vector<Edge>& Edges() { return m_Edges; }
  const std::vector<Edge>& Edges() const { return m_Edges; }
  std::vector<int32_t>& FirstEdgeBySite() { return m_FirstEdgeBySite; }
  const std::vector<int32_t>& FirstEdgeBySite() const { return m_FirstEdgeBySite; }

  // Empties the triangulation (and with it Sites), Vertices, Edges and FirstEdgeBySite.
  void Clear();
  // Moves the whole diagram by offset: every site and every vertex (a NaN vertex stays
  // NaN); the triangles, edges and ray directions are unchanged. The diagram of a set of
  // sites moved by an offset is the moved diagram, so it can be computed ahead of
  // knowing where it will be used.
  void Translate(const glm::vec2& offset);

 private:
  DelaunayTriangulation m_Triangulation;
  std::vector<glm::vec2> m_Vertices;
  std::vector<Edge> m_Edges;
  std::vector<int32_t> m_FirstEdgeBySite;
};

}  // namespace game
