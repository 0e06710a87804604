#pragma once
// VoronoiClipper: cuts a polygon (a wall's outline) down to the Voronoi cell of one site,
// giving the outline of one shard.
//
// How it works: Sutherland-Hodgman. The polygon is clipped against the supporting line of
// every edge of the site's cell in turn, keeping the side of the site; a point on a line
// counts as inside. Only the lines matter, not the extent of segments and rays. Every
// edge of a cell lies on the perpendicular bisector of its site and the neighbouring site
// across it, so the line is taken from those two sites (in double) rather than from the
// edge's Voronoi vertices: the same line, but exact where a vertex is rounded, far away or
// undefined (a nearly flat triangle), so neighbouring cells meet without gaps or overlaps.
//
// Contract:
// - ClipSite empties `clipped` (or makes a new list) and fills it with the clipped polygon,
//   which keeps the input's orientation. For a convex polygon it is the convex intersection
//   with the cell, possibly empty. The polygon and the output may be the same list.
// - A crossing point is where the side value changes sign along the polygon's edge, so it
//   always lies on that edge and is never undefined. Consecutive equal points (a polygon
//   corner exactly on a cell line) are kept once.
// - A site with no cell (see VoronoiDiagram) clips to an empty list. A site index outside
//   the diagram throws std::out_of_range("Site out of range"); an edge of type Line throws
//   std::logic_error("Haven't implemented voronoi halfplanes yet"); on an error `clipped`
//   is left as it was.
// - The two working lists are reused and swapped, so clipping allocates only while they grow.

#include "game/geometry/VoronoiDiagram.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace game {

class VoronoiClipper {
 public:
  VoronoiClipper();

  void ClipSite(const VoronoiDiagram& diag, const std::vector<glm::vec2>& polygon, int32_t site,
                std::vector<glm::vec2>& clipped);
  std::vector<glm::vec2> ClipSite(const VoronoiDiagram& diag, const std::vector<glm::vec2>& polygon, int32_t site);

 private:
  std::vector<glm::vec2> m_pointsIn;
  std::vector<glm::vec2> m_pointsOut;
};

}  // namespace game
