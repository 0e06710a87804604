#pragma once
// Shared helpers for the geometry tests: seeded point sets and reference checks worked in
// double (or wider), independent of the float code under test.

#include <glm/vec2.hpp>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace game::test {

inline std::vector<glm::vec2> RandomPoints(int32_t count, float halfExtent, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> coordinate(-halfExtent, halfExtent);
  std::vector<glm::vec2> points(static_cast<std::size_t>(count));
  for (glm::vec2& p : points) {
    p.x = coordinate(rng);
    p.y = coordinate(rng);
  }
  return points;
}

inline long double Orientation(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  const long double bx = static_cast<long double>(b.x) - a.x;
  const long double by = static_cast<long double>(b.y) - a.y;
  const long double cx = static_cast<long double>(c.x) - a.x;
  const long double cy = static_cast<long double>(c.y) - a.y;
  return bx * cy - by * cx;
}

// Number of input points on the boundary of the convex hull, collinear ones included.
inline int32_t HullPointCount(std::vector<glm::vec2> points) {
  std::sort(points.begin(), points.end(),
            [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  if (points.size() < 3) {
    return static_cast<int32_t>(points.size());
  }
  std::vector<glm::vec2> hull(2 * points.size());
  std::size_t k = 0;
  for (const glm::vec2& p : points) {
    while (k >= 2 && Orientation(hull[k - 2], hull[k - 1], p) < 0) {
      --k;
    }
    hull[k++] = p;
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Orientation(hull[k - 2], hull[k - 1], points[i]) < 0) {
      --k;
    }
    hull[k++] = points[i];
  }
  return static_cast<int32_t>(k - 1);
}

// The in-circle determinant taken around corner c0, in long double. Positive when p is
// inside the circumcircle of the counter-clockwise triangle. The float predicate measures
// around p instead, which loses every digit for a far point against a flat hull triangle;
// this one stays accurate there.
inline long double InCircle(const glm::vec2& p, const glm::vec2& c0, const glm::vec2& c1, const glm::vec2& c2) {
  const long double ax = static_cast<long double>(c1.x) - c0.x;
  const long double ay = static_cast<long double>(c1.y) - c0.y;
  const long double bx = static_cast<long double>(c2.x) - c0.x;
  const long double by = static_cast<long double>(c2.y) - c0.y;
  const long double px = static_cast<long double>(p.x) - c0.x;
  const long double py = static_cast<long double>(p.y) - c0.y;
  const long double a2 = ax * ax + ay * ay;
  const long double b2 = bx * bx + by * by;
  const long double p2 = px * px + py * py;
  // Minus det | ax ay a2 ; bx by b2 ; px py p2 |, so that inside is positive.
  const long double det = ax * (by * p2 - b2 * py) - ay * (bx * p2 - b2 * px) + a2 * (bx * py - by * px);
  return -det;
}

}  // namespace game::test
