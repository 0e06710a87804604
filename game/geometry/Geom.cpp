#include "game/geometry/Geom.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

namespace game {

namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

float Cross(const glm::vec2& u, const glm::vec2& v) { return u.x * v.y - u.y * v.x; }

}  // namespace

bool Geom::AreCoincident(const glm::vec2& a, const glm::vec2& b) { return glm::length(a - b) < 0.000001f; }

bool Geom::PointInTriangle(const glm::vec2& p, const glm::vec2& c0, const glm::vec2& c1, const glm::vec2& c2) {
  return ToTheLeft(p, c0, c1) && ToTheLeft(p, c1, c2) && ToTheLeft(p, c2, c0);
}

bool Geom::InsideCircumcircle(const glm::vec2& p, const glm::vec2& c0, const glm::vec2& c1, const glm::vec2& c2) {
  return ExactPredicates::InCircle(c0, c1, c2, p) > 0;
}

glm::vec2 Geom::RotateRightAngle(const glm::vec2& v) { return {-v.y, v.x}; }

bool Geom::LineLineIntersection(const glm::vec2& p0, const glm::vec2& v0, const glm::vec2& p1, const glm::vec2& v1,
                                float& m0, float& m1) {
  const float c = Cross(v0, v1);
  if (std::fabs(c) < 0.001f) {
    m0 = NaN;
    m1 = NaN;
    return false;
  }
  m0 = ((p0.y - p1.y) * v1.x - (p0.x - p1.x) * v1.y) / c;
  if (std::fabs(v1.x) >= 0.001f) {
    m1 = (p0.x + m0 * v0.x - p1.x) / v1.x;
  } else {
    m1 = (p0.y + m0 * v0.y - p1.y) / v1.y;
  }
  return true;
}

glm::vec2 Geom::LineLineIntersection(const glm::vec2& p0, const glm::vec2& v0, const glm::vec2& p1,
                                     const glm::vec2& v1) {
  float m0 = 0.0f;
  float m1 = 0.0f;
  if (!LineLineIntersection(p0, v0, p1, v1, m0, m1)) {
    return {NaN, NaN};
  }
  return p0 + m0 * v0;
}

glm::vec2 Geom::CircumcircleCenter(const glm::vec2& c0, const glm::vec2& c1, const glm::vec2& c2) {
  const glm::vec2 mp0 = (c0 + c1) * 0.5f;
  const glm::vec2 mp1 = (c1 + c2) * 0.5f;
  // The bisectors' directions are the edges turned a quarter; as unit vectors their cross
  // product is the sine of the angle between the edges, so the parallel test does not
  // shrink with the triangle (with the raw edges it grows with the square of their length
  // and every small triangle would come out undefined).
  const glm::vec2 v0 = glm::normalize(glm::vec2{-(c0.y - c1.y), c0.x - c1.x});
  const glm::vec2 v1 = glm::normalize(glm::vec2{-(c1.y - c2.y), c1.x - c2.x});
  return LineLineIntersection(mp0, v0, mp1, v1);
}

glm::vec2 Geom::TriangleCentroid(const glm::vec2& c0, const glm::vec2& c1, const glm::vec2& c2) {
  return (c0 + c1 + c2) * 0.33333334f;
}

float Geom::Area(const std::vector<glm::vec2>& polygon) {
  const std::size_t count = polygon.size();
  float sum = 0.0f;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t j = (i + 1 == count) ? 0 : i + 1;
    sum += polygon[i].x * polygon[j].y - polygon[j].x * polygon[i].y;
  }
  return 0.5f * sum;
}

}  // namespace game
