/*
 * Tests the Delaunay calculator and its result type with small hand-checked shapes, degenerate
 * input and random point sets. Two helpers judge a result from the outside: one checks corner
 * ranges and orientation, the other checks the circumcircle rule across each shared edge. Many
 * tests also compare the triangle count with 2n - 2 - h, where n is the number of distinct points
 * and h the number on the hull boundary. The last test runs the calculation on a thread with a
 * small stack to show that long flip chains need no deep recursion.
 */
#include "game/geometry/DelaunayCalculator.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace game {
namespace {

using Points = std::vector<glm::vec2>;

// Every listed triangle strictly counter-clockwise, with corners in range.
void ExpectCounterClockwise(const DelaunayTriangulation& result) {
  const Points& v = result.Vertices();
  const std::vector<int32_t>& t = result.Triangles();
  // An ASSERT in a void helper returns from the helper only; the calling test goes on. The range
  // checks come before the orientation check, which would otherwise read outside the vertex list.
  ASSERT_EQ(t.size() % 3, 0u);
  for (std::size_t i = 0; i < t.size(); i += 3) {
    for (std::size_t c = 0; c < 3; ++c) {
      ASSERT_GE(t[i + c], 0);
      ASSERT_LT(t[i + c], static_cast<int32_t>(v.size()));
    }
    ASSERT_GT(test::Orientation(v[t[i]], v[t[i + 1]], v[t[i + 2]]), 0) << "triangle " << i / 3;
  }
}

// Empty circumcircles, checked edge by edge (locally Delaunay everywhere means Delaunay),
// in long double and with a tolerance for near-cocircular quads that float cannot decide.
void ExpectLocallyDelaunay(const DelaunayTriangulation& result) {
  const Points& v = result.Vertices();
  const std::vector<int32_t>& t = result.Triangles();
  // Maps an undirected edge to its triangles: for each, the offset of its first corner in the list
  // and the corner opposite the edge.
  std::unordered_map<uint64_t, std::vector<std::pair<std::size_t, int32_t>>> byEdge;
  for (std::size_t i = 0; i < t.size(); i += 3) {
    for (std::size_t c = 0; c < 3; ++c) {
      const auto e0 = static_cast<uint32_t>(t[i + c]);
      const auto e1 = static_cast<uint32_t>(t[i + (c + 1) % 3]);
      // The smaller index goes into the upper 32 bits, so both directions share a key: edges 3-7
      // and 7-3 both give (3 << 32) | 7.
      const uint64_t key = (static_cast<uint64_t>(std::min(e0, e1)) << 32) | std::max(e0, e1);
      byEdge[key].emplace_back(i, t[i + (c + 2) % 3]);
    }
  }
  for (const auto& [key, sides] : byEdge) {
    ASSERT_LE(sides.size(), 2u) << "edge shared by more than two triangles";
    // An edge with one side lies on the hull and has no neighbour to test against.
    if (sides.size() < 2) {
      continue;
    }
    for (int s = 0; s < 2; ++s) {
      const std::size_t tri = sides[s].first;
      // The triangle on side s is tested against the far corner of the triangle on the other side.
      const glm::vec2& p = v[static_cast<std::size_t>(sides[1 - s].second)];
      const glm::vec2& c0 = v[t[tri]];
      const glm::vec2& c1 = v[t[tri + 1]];
      const glm::vec2& c2 = v[t[tri + 2]];
      const long double det = test::InCircle(p, c0, c1, c2);
      // Two side lengths times a squared distance grow with the fourth power of the coordinates,
      // as the in-circle determinant does. The tolerance is thus relative and works for small and
      // large triangles alike.
      const long double scale = std::hypot(c1.x - c0.x, c1.y - c0.y) * std::hypot(c2.x - c0.x, c2.y - c0.y) *
                                ((p.x - c0.x) * (p.x - c0.x) + (p.y - c0.y) * (p.y - c0.y));
      EXPECT_LE(det, 1e-5L * scale) << "point " << sides[1 - s].second << " inside triangle " << tri / 3;
    }
  }
}

TEST(DelaunayCalculatorErrors, ReportTheirMessages) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    const Points* points;
    const char* message;
  };
  const Points two{{0, 0}, {1, 0}};
  const Points withNaN{{0, 0}, {1, 0}, {nan, 1}};
  const Points withInfinity{{0, 0}, {1, 0}, {0, 1}, {2, -inf}};
  const Case cases[] = {
      {"missing list", nullptr, "points"},
      {"two points", &two, "You need at least 3 points for a triangulation"},
      {"NaN", &withNaN, "Points must have finite coordinates"},
      {"infinity", &withInfinity, "Points must have finite coordinates"},
  };
  DelaunayCalculator calculator;
  for (const Case& c : cases) {
    DelaunayTriangulation result;
    // A marker vertex: if the call cleared or filled the result before throwing, the size check at
    // the end of the loop would notice.
    result.Vertices().push_back({7, 7});
    try {
      calculator.CalculateTriangulation(c.points, result);
      ADD_FAILURE() << c.name << ": no error";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.name;
    }
    // The call is abandoned before the result is touched.
    EXPECT_EQ(result.Vertices().size(), 1u) << c.name;
  }
}

TEST(TriangleNode, LooksUpCornersAndNeighbours) {
  // The corners are 4, -1 and 7, so -1 counts as a corner like any other index, while -2 is not on
  // this triangle.
  DelaunayCalculator::TriangleNode node(4, -1, 7);
  node.A0 = 10;
  node.A1 = 11;
  node.A2 = 12;
  EXPECT_TRUE(node.IsLeaf());
  EXPECT_FALSE(node.IsInner());
  EXPECT_TRUE(node.HasEdge(7, 4));
  EXPECT_FALSE(node.HasEdge(4, 5));
  EXPECT_EQ(node.OtherPoint(7, -1), 4);
  // The neighbours are stored by the corner they face: -1 is the second corner and gives 11, 7 is
  // the third and gives 12.
  EXPECT_EQ(node.Opposite(-1), 11);
  EXPECT_EQ(node.Opposite(7), 12);
  // The inner catch checks the message and then throws again, so that EXPECT_THROW can still check
  // the type.
  EXPECT_THROW(
      {
        try {
          (void)node.OtherPoint(4, 5);
        } catch (const std::invalid_argument& e) {
          EXPECT_STREQ(e.what(), "p0 and p1 not on triangle");
          throw;
        }
      },
      std::invalid_argument);
  EXPECT_THROW(
      {
        try {
          (void)node.Opposite(-2);
        } catch (const std::invalid_argument& e) {
          EXPECT_STREQ(e.what(), "p not in triangle");
          throw;
        }
      },
      std::invalid_argument);
}

TEST(DelaunayCalculator, ThreePointsMakeOneCounterClockwiseTriangleWhateverTheirOrder) {
  const Points orders[] = {
      {{0, 0}, {4, 0}, {1, 3}},
      {{0, 0}, {1, 3}, {4, 0}},
      {{1, 3}, {4, 0}, {0, 0}},
  };
  DelaunayCalculator calculator;
  // The first order is counter-clockwise, the other two clockwise. The vertices must come back in
  // the order given; only the corner indices of the triangle may be rearranged.
  for (const Points& points : orders) {
    const DelaunayTriangulation result = calculator.CalculateTriangulation(points);
    EXPECT_EQ(result.Vertices(), points);
    ASSERT_EQ(result.Triangles().size(), 3u);
    EXPECT_EQ(std::set<int32_t>(result.Triangles().begin(), result.Triangles().end()), (std::set<int32_t>{0, 1, 2}));
    ExpectCounterClockwise(result);
    EXPECT_TRUE(result.Verify());
  }
}

TEST(DelaunayCalculator, PointOnAnEdgeIsLocatedAndJoined) {
  // (1, 1) lies on the diagonal shared by the square's two triangles.
  const Points points{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 1}};
  DelaunayCalculator calculator;
  const DelaunayTriangulation result = calculator.CalculateTriangulation(points);
  // Five points with four on the hull give 2 * 5 - 2 - 4 = 4 triangles, or 12 corner indices. Each
  // must touch the centre, since an edge running past it would mean the point was not joined to
  // both sides.
  ASSERT_EQ(result.Triangles().size(), 12u);
  for (std::size_t i = 0; i < 12; i += 3) {
    const std::set<int32_t> corners(result.Triangles().begin() + static_cast<std::ptrdiff_t>(i),
                                    result.Triangles().begin() + static_cast<std::ptrdiff_t>(i + 3));
    EXPECT_TRUE(corners.count(4)) << "triangle " << i / 3 << " misses the centre";
  }
  ExpectCounterClockwise(result);
  EXPECT_TRUE(result.Verify());
}

TEST(DelaunayCalculator, RepeatedPointsKeepOnlyTheirFirstCopy) {
  // Index 4 repeats the highest point 2, index 5 repeats point 0.
  const Points points{{0, 0}, {4, 0}, {2, 3}, {2, 1}, {2, 3}, {0, 0}};
  DelaunayCalculator calculator;
  const DelaunayTriangulation result = calculator.CalculateTriangulation(points);
  // The copies stay in the vertex list, so indices keep their meaning for the caller; they are
  // just not used by a triangle.
  EXPECT_EQ(result.Vertices(), points);
  const std::set<int32_t> used(result.Triangles().begin(), result.Triangles().end());
  EXPECT_EQ(used, (std::set<int32_t>{0, 1, 2, 3}));
  // Four distinct points, three of them on the hull: 2 * 4 - 2 - 3 = 3 triangles.
  EXPECT_EQ(result.Triangles().size(), 9u);
  ExpectCounterClockwise(result);
  EXPECT_TRUE(result.Verify());
}

TEST(DelaunayCalculator, PointsOnOneLineGiveNoTriangles) {
  // Besides plain lines in several directions and orders, the list has points that are all equal
  // and a set with only two distinct positions. An empty triangle list counts as valid for Verify.
  const Points lines[] = {
      {{0, 0}, {1, 0}, {2, 0}},
      {{3, 5}, {3, -1}, {3, 2}, {3, 0}},
      {{0, 0}, {1, 2}, {-3, -6}, {5, 10}, {2, 4}},
      {{1e6f, 1e6f}, {1e6f + 1, 1e6f + 2}, {1e6f + 2, 1e6f + 4}},
      {{2, 2}, {2, 2}, {2, 2}},
      {{0, 1}, {5, 1}, {0, 1}, {5, 1}},
  };
  DelaunayCalculator calculator;
  for (const Points& points : lines) {
    DelaunayTriangulation result;
    calculator.CalculateTriangulation(points, result);
    EXPECT_EQ(result.Vertices(), points);
    EXPECT_TRUE(result.Triangles().empty());
    EXPECT_TRUE(result.Verify());
  }
}

TEST(DelaunayCalculator, CollinearRunsOnTheHullLeaveNoFlatTriangles) {
  // Grids put many points on hull edges and many quads on one circle; a point inserted
  // on a hull edge must not leave a flat triangle behind.
  Points grid;
  for (int x = 0; x < 12; ++x) {
    for (int y = 0; y < 9; ++y) {
      grid.push_back({static_cast<float>(x * 3), static_cast<float>(y * 2)});
    }
  }
  const Points squareWithMidpoints{{1, 0}, {0, 0}, {2, 0}, {2, 2}, {0, 2}, {2, 1}, {1, 2}, {0, 1}};
  DelaunayCalculator calculator;
  for (const Points& points : {grid, squareWithMidpoints}) {
    const DelaunayTriangulation result = calculator.CalculateTriangulation(points);
    const auto n = static_cast<int32_t>(points.size());
    // The hull count has to include points along the hull edges, not just its corners. For the
    // square with midpoints all 8 points count: 2 * 8 - 2 - 8 = 6. For the 12 by 9 grid 38 of 108
    // count: 216 - 2 - 38 = 176, two for each of the 88 cells.
    EXPECT_EQ(static_cast<int32_t>(result.Triangles().size() / 3), 2 * n - 2 - test::HullPointCount(points));
    ExpectCounterClockwise(result);
  }
}

TEST(DelaunayCalculator, PointsOnALineOnlyUpToRoundingStayWellFormed) {
  // Not collinear in exact terms, but beyond what float predicates can tell apart: the
  // outcome is whatever triangles come out with positive area, never a crash.
  Points lines[3];
  for (int i = 0; i < 40; ++i) {
    const float s = static_cast<float>(i);
    lines[0].push_back({s * 0.1f, s * 0.3f});
    lines[1].push_back({std::cos(1.0f) * s * 0.77f, std::sin(1.0f) * s * 0.77f});
    // Near 1e6 neighbouring floats are 0.0625 apart, so an offset of 0.1 becomes 0.125 and 0.2
    // becomes 0.1875. The points therefore zigzag around the line.
    lines[2].push_back({1e6f + s * 0.1f, 1e6f + s * 0.3f});
  }
  DelaunayCalculator calculator;
  for (const Points& points : lines) {
    const DelaunayTriangulation result = calculator.CalculateTriangulation(points);
    EXPECT_EQ(result.Vertices(), points);
    ExpectCounterClockwise(result);
  }
}

TEST(DelaunayCalculator, RefillsAResultAndMayReadItsOwnVertices) {
  // The first set is larger than the second, so anything left over from the first run would show
  // in the comparison.
  const Points first = test::RandomPoints(50, 10.0f, 1);
  const Points second = test::RandomPoints(20, 10.0f, 2);
  DelaunayCalculator calculator;
  const DelaunayTriangulation expected = calculator.CalculateTriangulation(second);

  DelaunayTriangulation result;
  calculator.CalculateTriangulation(first, result);
  calculator.CalculateTriangulation(second, result);
  EXPECT_EQ(result.Vertices(), expected.Vertices());
  EXPECT_EQ(result.Triangles(), expected.Triangles());

  // Input and output are the same list here. A calculation that emptied the result before it had
  // read the points would lose its input.
  calculator.CalculateTriangulation(result.Vertices(), result);
  EXPECT_EQ(result.Vertices(), expected.Vertices());
  EXPECT_EQ(result.Triangles(), expected.Triangles());
}

TEST(DelaunayTriangulation, VerifyFindsAPointInsideACircumcircle) {
  DelaunayTriangulation triangulation;
  // The circle through the three corners has centre (2, 2) and squared radius 8. (1, 1) is at
  // squared distance 2, so inside; (5, 5) is at 18, so outside. That the fourth point belongs to
  // no triangle does not matter to Verify.
  triangulation.Vertices() = {{0, 0}, {4, 0}, {0, 4}, {1, 1}};
  triangulation.Triangles() = {0, 1, 2};
  EXPECT_FALSE(triangulation.Verify());
  triangulation.Vertices()[3] = {5, 5};
  EXPECT_TRUE(triangulation.Verify());
  // Lists that cannot be read as triangles are not a valid triangulation either.
  triangulation.Triangles() = {0, 1, 9};
  EXPECT_FALSE(triangulation.Verify());
  triangulation.Triangles() = {0, 1};
  EXPECT_FALSE(triangulation.Verify());
}

class DelaunayRandomPoints : public ::testing::TestWithParam<int32_t> {};

TEST_P(DelaunayRandomPoints, IsACompleteCounterClockwiseDelaunayTriangulation) {
  const int32_t n = GetParam();
  // Fewer seeds for larger sets keep the running time down: 20 up to 100 points, 4 up to 1000,
  // then one.
  const uint32_t seeds = n <= 100 ? 20 : (n <= 1000 ? 4 : 1);
  DelaunayCalculator calculator;
  DelaunayTriangulation result;
  for (uint32_t seed = 0; seed < seeds; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // The seed depends on both the round and the size, so each run repeats the same points, while
    // rounds of one size differ.
    const Points points = test::RandomPoints(n, 100.0f, seed * 7919u + static_cast<uint32_t>(n));
    calculator.CalculateTriangulation(points, result);

    EXPECT_EQ(result.Vertices(), points);
    ExpectCounterClockwise(result);
    ExpectLocallyDelaunay(result);
    EXPECT_EQ(static_cast<int32_t>(result.Triangles().size() / 3), 2 * n - 2 - test::HullPointCount(points));
    const std::set<int32_t> used(result.Triangles().begin(), result.Triangles().end());
    // Each point must be a corner somewhere; a point dropped during insertion would be missing
    // from the set.
    EXPECT_EQ(static_cast<int32_t>(used.size()), n);
    // Verify measures every point against every triangle; beyond a thousand points that
    // is too slow for a test, and the edge check above decides.
    if (n <= 1000) {
      EXPECT_TRUE(result.Verify());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, DelaunayRandomPoints, ::testing::Values(3, 4, 5, 10, 100, 1000, 10000));

// Also the index of the inner point, which is added after the chain. Squares of whole numbers are
// all exact in float only up to 4096, so a much larger count would move points off the parabola.
constexpr int32_t CHAIN_POINTS = 4000;

Points ParabolaAndInnerPoint() {
  // Points on y = x^2 (exact in float) in order, then one point inside their hull: that
  // point lies in the circumcircle of a long run of neighbouring triangles, so its one
  // insertion flips them one after another, each flip leading to the next.
  Points points;
  for (int32_t i = 0; i < CHAIN_POINTS; ++i) {
    const auto x = static_cast<float>(i);
    points.push_back({x, x * x});
  }
  const auto half = static_cast<float>(CHAIN_POINTS) * 0.5f;
  // With half = 2000 this gives y = 7,200,000. The parabola is at 4,000,000 there and the chord
  // between its end points at 7,998,000, so the point lies inside the hull.
  points.push_back({half, 0.45f * 4.0f * half * half});
  return points;
}

// Has the signature pthread_create asks for. The argument points to the caller's vector, which
// must live until the thread is joined.
void* TriangulateOnThisThread(void* out) {
  DelaunayCalculator calculator;
  *static_cast<std::vector<int32_t>*>(out) = calculator.CalculateTriangulation(ParabolaAndInnerPoint()).Triangles();
  return nullptr;
}

TEST(DelaunayCalculator, LongFlipChainsDoNotNeedADeepStack) {
  // The flips after that insertion nest well over a thousand deep; done by recursion
  // they would not fit in a 128 KiB stack, so this runs the calculation on one.
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  // The size has to be in the attributes before the thread is created; it cannot be changed for a
  // running thread.
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, 128 * 1024), 0);
  std::vector<int32_t> triangles;
  pthread_t thread;
  ASSERT_EQ(pthread_create(&thread, &attributes, &TriangulateOnThisThread, &triangles), 0);
  // The join must come before triangles is read, as the other thread writes to it until it ends.
  ASSERT_EQ(pthread_join(thread, nullptr), 0);
  pthread_attr_destroy(&attributes);

  const Points points = ParabolaAndInnerPoint();
  const auto n = static_cast<int32_t>(points.size());
  EXPECT_EQ(static_cast<int32_t>(triangles.size() / 3), 2 * n - 2 - test::HullPointCount(points));
  int32_t withInnerPoint = 0;
  for (int32_t corner : triangles) {
    // A triangle holds the inner point at most once, so this counts the triangles around it.
    withInnerPoint += corner == CHAIN_POINTS ? 1 : 0;
  }
  // Confirms that the input really causes a long chain; with only a few flips the test would pass
  // without showing anything about the stack.
  EXPECT_GT(withInnerPoint, 1000);
}

}  // namespace
}  // namespace game
