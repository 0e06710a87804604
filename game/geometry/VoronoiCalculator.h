#pragma once
// VoronoiCalculator: the Voronoi diagram of a wall's shatter sites, derived from their
// Delaunay triangulation: one vertex per triangle (its circumcentre) and, per site, the
// edges of its cell in counter-clockwise order, as segments between circumcentres or as
// rays where the cell is open towards the outside of the sites' hull.
//
// Contract:
// - CalculateDiagram refills the diagram it is given (or a new one). Fewer than three
//   sites throw std::logic_error("Not implemented for < 3 vertices"); errors of the
//   triangulation pass through unchanged (see DelaunayCalculator for repeated points,
//   points on one line and non-finite coordinates). Passing a diagram's own Sites() list
//   as the input works: it is copied before the diagram is cleared.
// - A site that is a corner of no triangle (a later copy of a repeated point, or every
//   site when all lie on one line) gets no edges and therefore no cell; the sites that do
//   have cells keep FirstEdgeBySite()[s] aligned with site s.
// - The calculator keeps no result between calls; its triangulation calculator and its
//   working lists are reused, so a shatter of the same size allocates nothing new.

#include "game/geometry/DelaunayCalculator.h"
#include "game/geometry/VoronoiDiagram.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace game {

class VoronoiCalculator {
 public:
  // A site together with one triangle it is a corner of (Triangle = 3 x triangle number).
  struct PointTriangle {
    int32_t Point;
    int32_t Triangle;
  };

  // Orders PointTriangle entries by site, and around one site counter-clockwise from the
  // +x direction by the centroids of their triangles. Holds the triangulation's lists
  // only while a diagram is being sorted.
  class PTComparer {
   public:
    void SetVerts(const std::vector<glm::vec2>* verts) { m_verts = verts; }
    void SetTris(const std::vector<int32_t>* tris) { m_tris = tris; }

    // Negative when pt0 comes first, positive when pt1 does, 0 for a tie.
    int32_t Compare(const PointTriangle& pt0, const PointTriangle& pt1) const;
    // Both entries belong to the same site.
    int32_t CompareAngles(const PointTriangle& pt0, const PointTriangle& pt1) const;

   private:
    const std::vector<glm::vec2>* m_verts = nullptr;
    const std::vector<int32_t>* m_tris = nullptr;
  };

  VoronoiCalculator();

  VoronoiDiagram CalculateDiagram(const std::vector<glm::vec2>& inputVertices);
  void CalculateDiagram(const std::vector<glm::vec2>& inputVertices, VoronoiDiagram& result);

  // True when at least two corners of triangle ti0 are corners of triangle ti1 (both given
  // as the position of their first corner in tris).
  static bool SharesEdge(const std::vector<int32_t>& tris, int32_t ti0, int32_t ti1);

 private:
  void Calculate(const std::vector<glm::vec2>& inputVertices, VoronoiDiagram& result);
  void SortPoints(const std::vector<glm::vec2>& verts, const std::vector<int32_t>& tris);

  DelaunayCalculator m_delCalc;
  PTComparer m_cmp;
  std::vector<PointTriangle> m_pts;
};

}  // namespace game
