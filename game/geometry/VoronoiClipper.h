#pragma once
// VoronoiClipper: cuts a polygon (a wall's outline) down to the Voronoi cell of one site,
// giving the outline of one shard.
//
// How it works: Sutherland-Hodgman. The polygon is clipped against the supporting line of
// every edge of the site's cell in turn, keeping the left side of each directed edge line;
// a point on a line counts as inside. Only the lines matter, not the extent of segments
// and rays.
//
// Contract:
// - ClipSite empties `clipped` (or makes a new list) and fills it with the clipped polygon,
//   which keeps the input's orientation. For a convex polygon it is the convex intersection
//   with the cell, possibly empty. The polygon and the output may be the same list.
// - A site with no cell (see VoronoiDiagram) clips to an empty list. A site index outside
//   the diagram throws std::out_of_range("Site out of range"); an edge of type Line throws
//   std::logic_error("Haven't implemented voronoi halfplanes yet"); on an error `clipped`
//   is left as it was.
// - Where a polygon edge crosses a cell line so flatly that the line intersection counts
//   as parallel, the crossing point is taken on the polygon edge where the side test
//   changes sign, so no undefined point enters a shard's outline. A cell edge whose own
//   vertex is undefined (NaN, from a nearly flat triangle) has no line; it cuts everything.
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
