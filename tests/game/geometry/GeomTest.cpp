/*
 * Checks the plane geometry helpers and the finite-value test on small inputs that can be worked
 * out by hand. Most cases sit on or next to a boundary: points on a line, an edge or a circle, and
 * cross products just above and below the parallel limit. Results that do not exist are expected
 * as NaN, which IsReal rejects.
 */
#include "game/geometry/Geom.h"
#include "game/geometry/VectorExtensions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace game {
namespace {

constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

TEST(GeomArea, IsSignedByOrientation) {
  const std::vector<glm::vec2> ccw{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // The same square walked the other way round, so only the sign of the area changes.
  const std::vector<glm::vec2> cw{{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  EXPECT_FLOAT_EQ(Geom::Area(ccw), 1.0f);
  EXPECT_FLOAT_EQ(Geom::Area(cw), -1.0f);
  EXPECT_FLOAT_EQ(Geom::Area({}), 0.0f);
  EXPECT_FLOAT_EQ(Geom::Area({{0, 0}, {4, 0}, {4, 3}}), 6.0f);
}

TEST(GeomSides, PointsOnTheLineCountAsLeft) {
  const glm::vec2 l0{0, 0};
  const glm::vec2 l1{2, 2};
  struct Case {
    glm::vec2 p;
    bool left;
  };
  // The side follows the sign of the cross product of l1 - l0 and p - l0: (0, 1) gives 2, (1, 0)
  // gives -2, and 0 counts as left. (5, 5) lies past l1, so the line is taken as endless.
  const Case cases[] = {{{0, 1}, true}, {{1, 1}, true}, {{5, 5}, true}, {{1, 0}, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Geom::ToTheLeft(c.p, l0, l1), c.left) << c.p.x << "," << c.p.y;
    EXPECT_EQ(Geom::ToTheRight(c.p, l0, l1), !c.left) << c.p.x << "," << c.p.y;
  }
}

TEST(GeomPointInTriangle, IncludesTheEdges) {
  const glm::vec2 c0{0, 0};
  const glm::vec2 c1{4, 0};
  const glm::vec2 c2{0, 4};
  EXPECT_TRUE(Geom::PointInTriangle({1, 1}, c0, c1, c2));
  EXPECT_TRUE(Geom::PointInTriangle({2, 0}, c0, c1, c2));
  // (2, 2) is on the slanted edge x + y = 4; (3, 3) is beyond it.
  EXPECT_TRUE(Geom::PointInTriangle({2, 2}, c0, c1, c2));
  EXPECT_TRUE(Geom::PointInTriangle(c1, c0, c1, c2));
  EXPECT_FALSE(Geom::PointInTriangle({3, 3}, c0, c1, c2));
  EXPECT_FALSE(Geom::PointInTriangle({-0.01f, 1}, c0, c1, c2));
}

TEST(GeomInsideCircumcircle, IsStrictlyInside) {
  const glm::vec2 c0{0, 0};
  const glm::vec2 c1{2, 0};
  const glm::vec2 c2{0, 2};
  EXPECT_TRUE(Geom::InsideCircumcircle({1, 1}, c0, c1, c2));
  // The circle has centre (1, 1) and squared radius 2. This point is outside the triangle, but its
  // squared distance of 1.62 keeps it inside the circle.
  EXPECT_TRUE(Geom::InsideCircumcircle({1.9f, 1.9f}, c0, c1, c2));
  // Corners give d = 0, and (2, 2) lies on the circle.
  EXPECT_FALSE(Geom::InsideCircumcircle(c0, c0, c1, c2));
  EXPECT_FALSE(Geom::InsideCircumcircle(c2, c0, c1, c2));
  EXPECT_FALSE(Geom::InsideCircumcircle({2, 2}, c0, c1, c2));
  EXPECT_FALSE(Geom::InsideCircumcircle({3, 3}, c0, c1, c2));
}

TEST(GeomLineLineIntersection, ParallelIsDecidedByTheCrossProductAlone) {
  struct Case {
    glm::vec2 v0;
    glm::vec2 v1;
    bool parallel;
  };
  // |v0 x v1| below 0.001 counts as parallel, however long or short the directions are.
  const Case cases[] = {
      {{1, 0}, {1, 0.0009f}, true},
      {{1000, 0}, {1000, 0.0000009f}, true},
      {{0.01f, 0}, {0, 0.01f}, true},
      {{0.1f, 0}, {0, 0.1f}, false},
      {{1, 0}, {1, 0.0011f}, false},
      {{3, 1}, {-1, 2}, false},
      // Negative cross products: the magnitude decides, not the sign.
      {{0, 1}, {1, 0}, false},
      {{1, 0.0011f}, {1, 0}, false},
      {{1, 0.0009f}, {1, 0}, true},
  };
  const glm::vec2 p0{1, 2};
  const glm::vec2 p1{-3, 0.5f};
  for (const Case& c : cases) {
    float m0 = 0;
    float m1 = 0;
    const bool crossed = Geom::LineLineIntersection(p0, c.v0, p1, c.v1, m0, m1);
    const glm::vec2 x = Geom::LineLineIntersection(p0, c.v0, p1, c.v1);
    EXPECT_EQ(crossed, !c.parallel) << c.v0.x << "," << c.v0.y << " / " << c.v1.x << "," << c.v1.y;
    if (c.parallel) {
      // Both factors start at 0, so the NaN must have been written by the call.
      EXPECT_TRUE(std::isnan(m0) && std::isnan(m1));
      EXPECT_FALSE(VectorExtensions::IsReal(x));
    } else {
      const glm::vec2 along0 = p0 + m0 * c.v0;
      const glm::vec2 along1 = p1 + m1 * c.v1;
      EXPECT_NEAR(along0.x, along1.x, 1e-3f);
      EXPECT_NEAR(along0.y, along1.y, 1e-3f);
      // Compared exactly: the overload that returns a point must give the same floats as stepping
      // m0 along the first line.
      EXPECT_EQ(x, along0);
    }
  }
}

TEST(GeomLineLineIntersection, UsesTheYEquationForNearlyVerticalSecondLines) {
  float m0 = 0;
  float m1 = 0;
  // The second line reaches y = 0 at m1 = 3 / 1.5 = 2, where x = 2 + 2 * 0.0005 = 2.001. Dividing
  // by its tiny x part instead would magnify rounding errors.
  ASSERT_TRUE(Geom::LineLineIntersection({0, 0}, {1, 0}, {2, -3}, {0.0005f, 1.5f}, m0, m1));
  EXPECT_NEAR(m1, 2.0f, 1e-4f);
  EXPECT_NEAR(m0, 2.001f, 1e-4f);
}

TEST(GeomConstructions, CircumcentreCentroidAndQuarterTurn) {
  // The right angle is at the origin, so the centre is the middle of the opposite side, (2, 1).
  const glm::vec2 centre = Geom::CircumcircleCenter({0, 0}, {4, 0}, {0, 2});
  EXPECT_NEAR(centre.x, 2.0f, 1e-6f);
  EXPECT_NEAR(centre.y, 1.0f, 1e-6f);
  // These corners are almost on one line, with a cross product of 0.0001, so no centre is given.
  const glm::vec2 flat = Geom::CircumcircleCenter({0, 0}, {1, 0}, {2, 0.0001f});
  EXPECT_TRUE(std::isnan(flat.x) && std::isnan(flat.y));

  // The comparison is exact, so the expected values are written as products with the rounded
  // third.
  EXPECT_EQ(Geom::TriangleCentroid({0, 0}, {3, 0}, {0, 6}), glm::vec2(3 * 0.33333334f, 6 * 0.33333334f));
  EXPECT_EQ(Geom::RotateRightAngle({2, 1}), glm::vec2(-1, 2));
}

TEST(GeomAreCoincident, UsesAMillionthOfAUnit) {
  EXPECT_TRUE(Geom::AreCoincident({1, 1}, {1, 1}));
  EXPECT_TRUE(Geom::AreCoincident({0, 0}, {0.0000005f, 0}));
  EXPECT_FALSE(Geom::AreCoincident({0, 0}, {0.000002f, 0}));
}

TEST(VectorExtensions, IsRealRejectsNaNAndInfinityInAnyComponent) {
  EXPECT_TRUE(VectorExtensions::IsReal(0.0f));
  // The largest float is still finite and must pass.
  EXPECT_TRUE(VectorExtensions::IsReal(std::numeric_limits<float>::max()));
  EXPECT_FALSE(VectorExtensions::IsReal(NaN));
  EXPECT_FALSE(VectorExtensions::IsReal(-Inf));
  EXPECT_TRUE(VectorExtensions::IsReal(glm::vec2(1, -2)));
  EXPECT_FALSE(VectorExtensions::IsReal(glm::vec2(1, NaN)));
  EXPECT_FALSE(VectorExtensions::IsReal(glm::vec2(Inf, 0)));
  EXPECT_TRUE(VectorExtensions::IsReal(glm::vec3(1, 2, 3)));
  EXPECT_FALSE(VectorExtensions::IsReal(glm::vec3(1, 2, NaN)));
  EXPECT_FALSE(VectorExtensions::IsReal(glm::vec3(Inf, 2, 3)));
}

}  // namespace
}  // namespace game
