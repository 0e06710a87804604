#pragma once
// DelaunayTriangulation: the result of DelaunayCalculator, and through VoronoiDiagram
// the site list of a shatter.
//
// Contract: Vertices holds the input points in input order; Triangles holds three
// positions in Vertices per triangle (triangle t at 3t, 3t + 1, 3t + 2), each triangle
// counter-clockwise. Both lists live as long as the object and are refilled in place
// by every calculation, so a diagram that keeps one triangulation allocates once.
// A point that takes part in no triangle (a repeated point, or every point of an input
// on one line) still has its entry in Vertices.

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace game {

class DelaunayTriangulation {
 public:
  std::vector<glm::vec2>& Vertices() { return m_Vertices; }
  const std::vector<glm::vec2>& Vertices() const { return m_Vertices; }
  std::vector<int32_t>& Triangles() { return m_Triangles; }
  const std::vector<int32_t>& Triangles() const { return m_Triangles; }

  void Clear();

  // True when no vertex lies inside the circumcircle of any triangle (by
  // Geom::InsideCircumcircle). False on the first such vertex, and also when the lists
  // cannot be read as a triangulation (a partial triangle or a position out of range).
  // It checks every vertex against every triangle: a test and debugging aid, not for a frame.
  bool Verify() const;

 private:
  std::vector<glm::vec2> m_Vertices;
  std::vector<int32_t> m_Triangles;
};

}  // namespace game
