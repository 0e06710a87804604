#pragma once
// Geom: single-precision predicates and constructions on plane points, shared by the
// triangulation, the Voronoi cells and the breakable surface (which takes its shard
// masses from Area).
//
// Contract: every operation is pure. The side and circle tests are exact for any float
// input (ExactPredicates), so the triangulation's decisions never depend on rounding or
// on the size of the coordinates. The constructions work in float; LineLineIntersection
// takes the parallel test on the directions it is given (callers pass unit directions
// when they mean an angle), and CircumcircleCenter measures "nearly collinear" by the
// angle of the corners, whatever the size of the triangle. Undefined constructions
// (parallel lines, collinear corners) are not errors: they return points whose
// components are NaN.

#include "game/geometry/ExactPredicates.h"

#include <glm/vec2.hpp>

#include <vector>

namespace game {

class Geom {
 public:
  Geom() = delete;

  // |a - b| < 0.000001: an absolute distance, right for points of about unit size. The
  // Voronoi diagram decides its coincident vertices exactly instead (at any scale).
  static bool AreCoincident(const glm::vec2& a, const glm::vec2& b);
  // p lies left of, or on, the directed line from l0 through l1 (exactly).
  static bool ToTheLeft(const glm::vec2& p, const glm::vec2& l0, const glm::vec2& l1) {
    return ExactPredicates::Orientation(l0, l1, p) >= 0;
  }
  // p lies strictly right of the directed line from l0 through l1 (exactly).
  static bool ToTheRight(const glm::vec2& p, const glm::vec2& l0, const glm::vec2& l1) {
    return ExactPredicates::Orientation(l0, l1, p) < 0;
  }
  // Counter-clockwise triangle; a point on an edge counts as inside.
  static bool PointInTriangle(const glm::vec2& p, const glm::vec2& c0, const glm::vec2& c1, const glm::vec2& c2);
  // Counter-clockwise triangle: p strictly inside its circumcircle (exactly; a point on
  // the circle is not inside).
  static bool InsideCircumcircle(const glm::vec2& p, const glm::vec2& c0, const glm::vec2& c1, const glm::vec2& c2);
  // A quarter turn counter-clockwise: (-v.y, v.x).
  static glm::vec2 RotateRightAngle(const glm::vec2& v);
  // Lines p0 + m0*v0 and p1 + m1*v1. False, with m0 = m1 = NaN, when |v0 x v1| < 0.001.
  static bool LineLineIntersection(const glm::vec2& p0, const glm::vec2& v0, const glm::vec2& p1, const glm::vec2& v1,
                                   float& m0, float& m1);
  // The crossing point, or (NaN, NaN) when the lines count as parallel.
  static glm::vec2 LineLineIntersection(const glm::vec2& p0, const glm::vec2& v0, const glm::vec2& p1,
                                        const glm::vec2& v1);
  // Crossing of two perpendicular bisectors, taken with unit directions so that "nearly
  // collinear" (NaN) means an angle at c1 within about 0.001 radians of a straight line,
  // at any size of triangle.
  static glm::vec2 CircumcircleCenter(const glm::vec2& c0, const glm::vec2& c1, const glm::vec2& c2);
  static glm::vec2 TriangleCentroid(const glm::vec2& c0, const glm::vec2& c1, const glm::vec2& c2);
  // Signed shoelace area: positive for a counter-clockwise polygon, 0 for an empty one.
  static float Area(const std::vector<glm::vec2>& polygon);
};

}  // namespace game
