// The triangulation and the cells on inputs that defeat plain float arithmetic: tiny,
// huge, nearly collinear, co-circular and lattice points, and the shatters of a wall.
// The reference checks are worked in long double (GeometryTestSupport.h), apart from the
// code under test.
#include "game/geometry/DelaunayCalculator.h"
#include "game/geometry/ExactPredicates.h"
#include "game/geometry/Geom.h"
#include "game/geometry/VectorExtensions.h"
#include "game/geometry/VoronoiCalculator.h"
#include "game/geometry/VoronoiClipper.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game {
namespace {

using Points = std::vector<glm::vec2>;

// Shoelace area of a polygon in long double.
long double AreaOf(const Points& polygon) {
  long double sum = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const glm::vec2& a = polygon[i];
    const glm::vec2& b = polygon[(i + 1) % polygon.size()];
    sum += static_cast<long double>(a.x) * b.y - static_cast<long double>(b.x) * a.y;
  }
  return sum / 2;
}

Points ConvexHull(Points points) {
  std::sort(points.begin(), points.end(),
            [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  points.erase(std::unique(points.begin(), points.end()), points.end());
  Points hull(2 * points.size() + 1);
  std::size_t k = 0;
  for (const glm::vec2& p : points) {
    while (k >= 2 && test::Orientation(hull[k - 2], hull[k - 1], p) <= 0) {
      --k;
    }
    hull[k++] = p;
  }
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && test::Orientation(hull[k - 2], hull[k - 1], points[i]) <= 0) {
      --k;
    }
    hull[k++] = points[i];
  }
  hull.resize(k > 1 ? k - 1 : k);
  return hull;
}

// A triangulation of the distinct input points: every triangle counter-clockwise, every
// edge between at most two triangles lying on opposite sides of it, the triangles' areas
// adding up to the hull's (so no two overlap and none is missing), every distinct point a
// corner, and every circumcircle empty of the neighbour across each edge.
void ExpectDelaunayTriangulationOf(const Points& points, const DelaunayTriangulation& result) {
  ASSERT_EQ(result.Vertices(), points);
  const std::vector<int32_t>& t = result.Triangles();
  ASSERT_EQ(t.size() % 3, 0u);
  long double total = 0;
  std::map<std::pair<int32_t, int32_t>, std::vector<int32_t>> opposite;
  for (std::size_t i = 0; i < t.size(); i += 3) {
    const glm::vec2& a = points[static_cast<std::size_t>(t[i])];
    const glm::vec2& b = points[static_cast<std::size_t>(t[i + 1])];
    const glm::vec2& c = points[static_cast<std::size_t>(t[i + 2])];
    ASSERT_GT(test::Orientation(a, b, c), 0) << "triangle " << i / 3 << " is not counter-clockwise";
    total += test::Orientation(a, b, c) / 2;
    for (std::size_t e = 0; e < 3; ++e) {
      const int32_t e0 = t[i + e];
      const int32_t e1 = t[i + (e + 1) % 3];
      opposite[{std::min(e0, e1), std::max(e0, e1)}].push_back(t[i + (e + 2) % 3]);
    }
  }
  for (const auto& [edge, corners] : opposite) {
    ASSERT_LE(corners.size(), 2u) << "edge " << edge.first << "-" << edge.second << " in three triangles";
    if (corners.size() == 2) {
      const glm::vec2& e0 = points[static_cast<std::size_t>(edge.first)];
      const glm::vec2& e1 = points[static_cast<std::size_t>(edge.second)];
      const long double s0 = test::Orientation(e0, e1, points[static_cast<std::size_t>(corners[0])]);
      const long double s1 = test::Orientation(e0, e1, points[static_cast<std::size_t>(corners[1])]);
      ASSERT_LT(s0 * s1, 0) << "triangles on the same side of edge " << edge.first << "-" << edge.second;
    }
  }
  const long double hullArea = AreaOf(ConvexHull(points));
  EXPECT_NEAR(static_cast<double>(total), static_cast<double>(hullArea), static_cast<double>(hullArea) * 1e-9);

  std::set<glm::vec2, bool (*)(const glm::vec2&, const glm::vec2&)> distinct(
      [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  distinct.insert(points.begin(), points.end());
  std::set<glm::vec2, bool (*)(const glm::vec2&, const glm::vec2&)> used(distinct.key_comp());
  for (int32_t corner : t) {
    used.insert(points[static_cast<std::size_t>(corner)]);
  }
  EXPECT_EQ(used.size(), distinct.size()) << "a distinct point is a corner of no triangle";

  // Empty circumcircles, edge by edge, in long double; a value within its rounding bound
  // is a co-circular quad, where either diagonal is right.
  for (std::size_t i = 0; i < t.size(); i += 3) {
    const glm::vec2& c0 = points[static_cast<std::size_t>(t[i])];
    const glm::vec2& c1 = points[static_cast<std::size_t>(t[i + 1])];
    const glm::vec2& c2 = points[static_cast<std::size_t>(t[i + 2])];
    for (std::size_t e = 0; e < 3; ++e) {
      const int32_t e0 = t[i + e];
      const int32_t e1 = t[i + (e + 1) % 3];
      for (int32_t across : opposite[{std::min(e0, e1), std::max(e0, e1)}]) {
        const glm::vec2& p = points[static_cast<std::size_t>(across)];
        const long double det = test::InCircle(p, c0, c1, c2);
        const long double dx[3] = {static_cast<long double>(c1.x) - c0.x, static_cast<long double>(c2.x) - c0.x,
                                   static_cast<long double>(p.x) - c0.x};
        const long double dy[3] = {static_cast<long double>(c1.y) - c0.y, static_cast<long double>(c2.y) - c0.y,
                                   static_cast<long double>(p.y) - c0.y};
        long double bound = 0;
        for (int r = 0; r < 3; ++r) {
          const long double lift = dx[r] * dx[r] + dy[r] * dy[r];
          const int r1 = (r + 1) % 3;
          const int r2 = (r + 2) % 3;
          bound += lift * (std::fabs(dx[r1] * dy[r2]) + std::fabs(dy[r1] * dx[r2]));
        }
        EXPECT_LE(det, bound * 1e-15L) << "point " << across << " inside the circumcircle of triangle " << i / 3;
      }
    }
  }
}

// --- The cases that used to fail -------------------------------------------------------

TEST(DelaunayCalculatorRobustness, SmallTrianglesFlipLikeLargeOnes) {
  // Closer than about 0.03, points never flipped with an absolute circle tolerance.
  const Points points{{0.479051292f, 0.159738913f},
                      {0.479683936f, 0.146334574f},
                      {0.554737449f, 0.198149711f},
                      {0.495187402f, 0.125409469f}};
  DelaunayCalculator calculator;
  const DelaunayTriangulation result = calculator.CalculateTriangulation(points);
  std::set<std::set<int32_t>> triangles;
  for (std::size_t i = 0; i < result.Triangles().size(); i += 3) {
    triangles.insert({result.Triangles()[i], result.Triangles()[i + 1], result.Triangles()[i + 2]});
  }
  EXPECT_EQ(triangles, (std::set<std::set<int32_t>>{{0, 1, 3}, {0, 2, 3}}));
  EXPECT_TRUE(result.Verify());
  ExpectDelaunayTriangulationOf(points, result);

  // Verify itself tells the wrong pair of triangles from the right one.
  DelaunayTriangulation wrong;
  wrong.Vertices() = points;
  wrong.Triangles() = {1, 2, 0, 3, 2, 1};
  EXPECT_FALSE(wrong.Verify());
}

TEST(DelaunayCalculatorRobustness, HardInputsGiveACompleteTriangulation) {
  struct Case {
    const char* name;
    Points points;
  };
  std::vector<Case> cases{
      // Nearly on one line: float side tests put two triangles on one side of an edge.
      {"nearly collinear four", {{29, 2.9f}, {32, 3.2f}, {36, 3.6f}, {49, 4.9f}}},
      // (18, 8) lies on the hull edge from (18, 0) to (18, 13).
      {"point on a hull edge", {{17, 1}, {18, 14}, {18, 0}, {18, 18}, {9, 19}, {18, 13}, {18, 8}}},
      {"point on an inner edge", {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {2, 2}, {1, 1}, {3, 3}}},
      {"huge", {{1e30f, 1e30f}, {-1e30f, 2e30f}, {3e30f, -1e30f}, {0, 0}, {1e30f, 0}}},
      {"tiny", {{1e-30f, 1e-30f}, {-1e-30f, 2e-30f}, {3e-30f, -1e-30f}, {0, 0}, {1e-30f, 0}}},
      {"near the float limits",
       {{3e38f, 3e38f}, {-3e38f, 3e38f}, {-3e38f, -3e38f}, {3e38f, -3e38f}, {0, 0}, {1e38f, 2e38f}}},
      {"subnormal", {{1e-45f, 0}, {0, 1e-45f}, {3e-45f, 3e-45f}, {0, 0}, {1e-38f, 1e-38f}}},
  };
  // A line with a little noise.
  Points noisy;
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> noise(-1e-5f, 1e-5f);
  for (int i = 0; i < 100; ++i) {
    const float s = static_cast<float>(i) * 0.37f;
    noisy.push_back({s + noise(rng), 0.5f * s + noise(rng)});
  }
  cases.push_back({"noisy line", noisy});
  // A shuffled integer grid: a quarter of its points on hull edges, every quad co-circular.
  Points grid;
  for (int x = 0; x < 20; ++x) {
    for (int y = 0; y < 20; ++y) {
      grid.push_back({static_cast<float>(x), static_cast<float>(y)});
    }
  }
  std::shuffle(grid.begin(), grid.end(), std::mt19937(3));
  cases.push_back({"shuffled grid", grid});

  DelaunayCalculator calculator;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DelaunayTriangulation result = calculator.CalculateTriangulation(c.points);
    ExpectDelaunayTriangulationOf(c.points, result);
    EXPECT_TRUE(result.Verify());
  }
  // The grid's 400 points make 2 * 400 - 2 - 76 triangles of area 1/2.
  EXPECT_EQ(calculator.CalculateTriangulation(grid).Triangles().size(), 3u * (800 - 2 - 76));
}

// Small inputs whose legalisation flips and flips again: each gives a Delaunay
// triangulation of its points, the same one from a fresh calculator and from a reused
// one (the shards of a wall must not depend on what broke before), and the first
// history node holds the highest point (greatest y, then greatest x, the first of
// equal copies).
TEST(DelaunayCalculatorOrder, FlipChainsGiveTheSameDelaunayTriangulationEveryTime) {
  struct Case {
    Points points;
    int32_t highest;
  };
  const Case cases[] = {
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 2},
      {{{0, 1}, {1, 1}, {0, 0}}, 1},
      {{{0, 0}, {2, 5}, {4, 0}, {2, 5}}, 1},
      {{{0, 6}, {2, 6}, {4, 9}, {3, 7}, {5, 8}, {5, 9}, {8, 4}}, 5},
  };
  DelaunayCalculator reused;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points.size());
    DelaunayCalculator fresh;
    const DelaunayTriangulation first = fresh.CalculateTriangulation(c.points);
    EXPECT_EQ(fresh.HistoryGraph().front().P2, c.highest);
    ExpectDelaunayTriangulationOf(c.points, first);
    EXPECT_EQ(reused.CalculateTriangulation(c.points).Triangles(), first.Triangles());
  }
}

TEST(VoronoiRobustness, SmallTrianglesStillHaveCircumcentres) {
  // With raw bisector directions their cross product fell under the parallel threshold
  // for every triangle of area below about 0.0005.
  const glm::vec2 centre = Geom::CircumcircleCenter({0, 0}, {0.03f, 0}, {0, 0.03f});
  EXPECT_NEAR(centre.x, 0.015f, 1e-6f);
  EXPECT_NEAR(centre.y, 0.015f, 1e-6f);
  const glm::vec2 tiny = Geom::CircumcircleCenter({0, 0}, {2e-6f, 0}, {0, 2e-6f});
  EXPECT_NEAR(tiny.x, 1e-6f, 1e-11f);
  EXPECT_NEAR(tiny.y, 1e-6f, 1e-11f);
  // Collinear corners still have none.
  EXPECT_FALSE(VectorExtensions::IsReal(Geom::CircumcircleCenter({0, 0}, {1, 1}, {2, 2})));
}

// Clips `outline` to every site's cell and checks that the cells tile it.
void ExpectCellsTile(const Points& sites, const Points& outline, double relativeTolerance) {
  VoronoiCalculator calculator;
  VoronoiClipper clipper;
  const VoronoiDiagram diagram = calculator.CalculateDiagram(sites);
  Points cell;
  long double total = 0;
  for (std::size_t s = 0; s < sites.size(); ++s) {
    clipper.ClipSite(diagram, outline, static_cast<int32_t>(s), cell);
    for (const glm::vec2& p : cell) {
      ASSERT_TRUE(VectorExtensions::IsReal(p)) << "site " << s;
    }
    EXPECT_GE(AreaOf(cell), 0) << "site " << s;
    total += AreaOf(cell);
    // A site inside the (convex, counter-clockwise) outline lies in its own cell.
    bool inside = true;
    for (std::size_t i = 0; i < outline.size(); ++i) {
      inside = inside && test::Orientation(outline[i], outline[(i + 1) % outline.size()], sites[s]) > 0;
    }
    if (inside) {
      ASSERT_GE(cell.size(), 3u) << "site " << s << " has no cell";
      for (std::size_t i = 0; i < cell.size(); ++i) {
        EXPECT_GE(test::Orientation(cell[i], cell[(i + 1) % cell.size()], sites[s]), 0) << "site " << s;
      }
    }
  }
  const long double area = AreaOf(outline);
  EXPECT_NEAR(static_cast<double>(total), static_cast<double>(area), static_cast<double>(area) * relativeTolerance);
}

TEST(VoronoiRobustness, CellsTileTheOutlineForSmallAndCoCircularSites) {
  const Points square{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (float spacing : {0.03f, 0.04f, 1e-4f, 1e-6f}) {
    SCOPED_TRACE(spacing);
    const Points sites{{0, 0}, {spacing, 0}, {0, spacing}};
    ExpectCellsTile(sites, square, 1e-6);
    VoronoiCalculator calculator;
    VoronoiClipper clipper;
    const VoronoiDiagram diagram = calculator.CalculateDiagram(sites);
    for (int32_t s = 0; s < 3; ++s) {
      EXPECT_GT(Geom::Area(clipper.ClipSite(diagram, square, s)), 0.0f) << "site " << s;
    }
  }
  // Four sites on one circle, and four a rounding step off it: their circumcentres are
  // one vertex, and the noise between them must not cut a cell away.
  const float r = 0.3f;
  const Points onCircle{{r, 0}, {0, r}, {-r, 0}, {0, -r}};
  ExpectCellsTile(onCircle, square, 1e-6);
  for (int k = 0; k < 50; ++k) {
    const float a = 0.1f * static_cast<float>(k);
    Points sites;
    for (int i = 0; i < 4; ++i) {
      const float angle = a + 1.5707964f * static_cast<float>(i) + 0.2f * static_cast<float>(i * i);
      sites.push_back({0.2f + r * std::cos(angle), -0.1f + r * std::sin(angle)});
    }
    SCOPED_TRACE(k);
    ExpectCellsTile(sites, square, 1e-6);
  }
}

TEST(VoronoiRobustness, CellsTileTheOutlineForSitesSpreadAtAnyScale) {
  // Thirty sites in a cluster of width `spread`: neighbouring circumcentres far closer
  // together than a millionth of a unit are still distinct vertices of the diagram, so
  // every site keeps a cell around itself and no two cells overlap. The outline is a
  // square four spreads wide around the cluster.
  const struct {
    glm::vec2 centre;
    float spread;
  } clusters[] = {{{0.25f, -0.4f}, 1e-2f}, {{0, 0}, 1e-5f}, {{0, 0}, 1e-9f}, {{0, 0}, 1e-20f}};
  for (const auto& cluster : clusters) {
    SCOPED_TRACE(cluster.spread);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    Points sites;
    for (int i = 0; i < 30; ++i) {
      sites.push_back(cluster.centre + cluster.spread * glm::vec2(unit(rng), unit(rng)));
    }
    Points outline;
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
      outline.push_back(cluster.centre + 4.0f * cluster.spread * corner);
    }
    ExpectCellsTile(sites, outline, 1e-4);
  }
}

TEST(VoronoiRobustness, HugeAndTinySitesGiveFiniteCells) {
  for (float scale : {1e30f, 1e-30f, 1e38f}) {
    SCOPED_TRACE(scale);
    const Points sites{{0.1f * scale, 0.2f * scale},
                       {-0.7f * scale, 0.4f * scale},
                       {0.5f * scale, -0.9f * scale},
                       {0.3f * scale, 0.3f * scale},
                       {-0.2f * scale, -0.6f * scale}};
    const Points outline{{-scale, -scale}, {scale, -scale}, {scale, scale}, {-scale, scale}};
    ExpectCellsTile(sites, outline, 1e-5);
  }
}

// --- The exact orientation against exact fractions ---------------------------------------

// A float is m x 2^e with an integer m of at most 24 bits, so the orientation
// determinant a x b + b x c + c x a is a sum of six integers m1 m2 scaled by powers of
// two. ExactSign adds them without rounding, as whole numbers over the smallest power
// (up to about 210 bits here), and gives the sum's sign.
int ExactOrientationSign(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  struct Term {
    int64_t mantissa;
    int exponent;
  };
  const auto split = [](float v, int64_t& m, int& e) {
    int exp = 0;
    const float f = std::frexp(v, &exp);  // v = f 2^exp, 0.5 <= |f| < 1
    m = static_cast<int64_t>(std::ldexp(f, 24));
    e = exp - 24;
  };
  const auto product = [&](float x, float y, int sign) {
    int64_t mx = 0, my = 0;
    int ex = 0, ey = 0;
    split(x, mx, ex);
    split(y, my, ey);
    return Term{sign * mx * my, ex + ey};
  };
  const Term terms[] = {product(a.x, b.y, 1),  product(a.y, b.x, -1), product(b.x, c.y, 1),
                        product(b.y, c.x, -1), product(c.x, a.y, 1),  product(c.y, a.x, -1)};
  int lowest = 0;
  bool any = false;
  for (const Term& t : terms) {
    if (t.mantissa != 0 && (!any || t.exponent < lowest)) {
      lowest = t.exponent;
      any = true;
    }
  }
  // Two unsigned sums in 32-bit limbs, one of the positive terms and one of the negative.
  std::array<std::array<uint64_t, 12>, 2> sums{};
  for (const Term& t : terms) {
    if (t.mantissa == 0) continue;
    auto& sum = sums[t.mantissa < 0 ? 1 : 0];
    const auto magnitude = static_cast<uint64_t>(t.mantissa < 0 ? -t.mantissa : t.mantissa);
    const int shift = t.exponent - lowest;
    // magnitude << shift, as two 64-bit pieces added limb by limb with their carries.
    const auto add = [&sum](int limb, uint64_t v) {
      uint64_t carry = 0;
      for (int i = limb; i < 12 && (v != 0 || carry != 0); ++i) {
        const uint64_t next = sum[static_cast<std::size_t>(i)] + (v & 0xffffffffu) + carry;
        sum[static_cast<std::size_t>(i)] = next & 0xffffffffu;
        carry = next >> 32;
        v >>= 32;
      }
    };
    const int limb = shift / 32;
    const int bits = shift % 32;
    add(limb, (magnitude & 0xffffffffu) << bits);
    add(limb + 1, (magnitude >> 32) << bits);
  }
  for (std::size_t i = 12; i-- > 0;) {
    if (sums[0][i] != sums[1][i]) return sums[0][i] > sums[1][i] ? 1 : -1;
  }
  return 0;
}

TEST(ExactPredicatesOrientation, AgreesWithExactFractionsOnMixedMagnitudeNearlyCollinearPoints) {
  // Each coordinate near 2^30 or near 2^-30 (2^-40 to 2^40 in all), mixed within every
  // point, and the third point's y the float nearest the line through the first two
  // (or a step off it): the differences are inexact in double, so the filter cannot
  // decide, and the exact sum has parts of very different sizes, often of opposite
  // signs.
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> exponent(-10, 10);
  std::uniform_real_distribution<float> unit(1.0f, 2.0f);
  std::uniform_int_distribution<int> coin(0, 2);
  const auto mixed = [&] {
    const float sign = coin(rng) == 0 ? -1.0f : 1.0f;
    return sign * std::ldexp(unit(rng), exponent(rng) + (coin(rng) == 0 ? 30 : -30));
  };
  int signs[3] = {0, 0, 0};
  for (int k = 0; k < 20000; ++k) {
    const glm::vec2 a{mixed(), mixed()};
    const glm::vec2 b{mixed(), mixed()};
    glm::vec2 c{mixed(), 0.0f};
    const long double slope = (static_cast<long double>(b.y) - a.y) / (static_cast<long double>(b.x) - a.x);
    c.y = static_cast<float>(a.y + slope * (static_cast<long double>(c.x) - a.x));
    if (const int nudge = coin(rng); nudge != 0) c.y = std::nextafter(c.y, nudge == 1 ? INFINITY : -INFINITY);
    if (!VectorExtensions::IsReal(c)) continue;
    const int expect = ExactOrientationSign(a, b, c);
    ASSERT_EQ(ExactPredicates::Orientation(a, b, c), expect)
        << std::hexfloat << "a " << a.x << " " << a.y << " b " << b.x << " " << b.y << " c " << c.x << " " << c.y;
    ++signs[expect + 1];
  }
  EXPECT_GT(signs[0], 1000);
  EXPECT_GT(signs[2], 1000);
}

// --- Properties over seeded point sets ---------------------------------------------------

Points SeededSet(const std::string& kind, int32_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::normal_distribution<float> normal(0.0f, 1.0f);
  Points points;
  if (kind == "uniform") {
    for (int32_t i = 0; i < n; ++i) {
      points.push_back({unit(rng), unit(rng)});
    }
  } else if (kind == "clustered") {
    for (int32_t i = 0; i < n; ++i) {
      const float cx = static_cast<float>(i % 3) * 0.4f;
      const float spread = i % 2 == 0 ? 1e-3f : 1e-5f;
      points.push_back({cx + spread * normal(rng), 0.3f + spread * normal(rng)});
    }
  } else if (kind == "near-collinear") {
    for (int32_t i = 0; i < n; ++i) {
      const float s = unit(rng);
      points.push_back({s, 0.7f * s + 0.1f + 1e-6f * normal(rng)});
    }
  } else if (kind == "lattice") {
    const auto side = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(n))));
    for (int32_t i = 0; i < n; ++i) {
      points.push_back({static_cast<float>(i % side) * 0.125f, static_cast<float>(i / side) * 0.125f});
    }
    std::shuffle(points.begin(), points.end(), rng);
  }
  return points;
}

class DelaunayProperties : public ::testing::TestWithParam<std::string> {};

TEST_P(DelaunayProperties, HoldAtEveryScale) {
  DelaunayCalculator calculator;
  DelaunayTriangulation result;
  for (float scale : {1e-6f, 1e-3f, 1.0f, 1e3f, 1e6f}) {
    for (uint32_t seed = 0; seed < 6; ++seed) {
      SCOPED_TRACE("scale " + std::to_string(scale) + " seed " + std::to_string(seed));
      Points points = SeededSet(GetParam(), seed % 2 == 0 ? 60 : 300, seed);
      for (glm::vec2& p : points) {
        p = (p + glm::vec2(3.0f, -2.0f)) * scale;
      }
      calculator.CalculateTriangulation(points, result);
      ExpectDelaunayTriangulationOf(points, result);
      if (HasFatalFailure()) {
        return;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, DelaunayProperties,
                         ::testing::Values("uniform", "clustered", "near-collinear", "lattice"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(DelaunayProperties, HugeAndTinyCoordinates) {
  DelaunayCalculator calculator;
  for (float scale : {1e-30f, 1e30f, 1e38f}) {
    for (uint32_t seed = 0; seed < 4; ++seed) {
      SCOPED_TRACE("scale " + std::to_string(scale) + " seed " + std::to_string(seed));
      Points points = SeededSet(seed % 2 == 0 ? "uniform" : "lattice", 80, seed);
      for (glm::vec2& p : points) {
        p = (p * 2.0f - glm::vec2(1.0f)) * scale;
      }
      ExpectDelaunayTriangulationOf(points, calculator.CalculateTriangulation(points));
    }
  }
}

// Self-intersection of a closed outline: any two edges that are not neighbours cross or
// touch.
bool SelfIntersects(const Points& outline) {
  const std::size_t n = outline.size();
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t j = i + 1; j < n; ++j) {
      if (j == i + 1 || (i == 0 && j == n - 1)) {
        continue;
      }
      const glm::vec2& a = outline[i];
      const glm::vec2& b = outline[(i + 1) % n];
      const glm::vec2& c = outline[j];
      const glm::vec2& d = outline[(j + 1) % n];
      const int abc = ExactPredicates::Orientation(a, b, c);
      const int abd = ExactPredicates::Orientation(a, b, d);
      const int cda = ExactPredicates::Orientation(c, d, a);
      const int cdb = ExactPredicates::Orientation(c, d, b);
      if (abc * abd < 0 && cda * cdb < 0) {
        return true;
      }
    }
  }
  return false;
}

TEST(VoronoiShatterProperties, ShardsOfTheWallTileIt) {
  // The wall's shatter: ten sites at |N(0.5, 0.5)| around a hit on a 2 x 3 panel, at the
  // panel's size and at a hundredth and a hundred times it.
  VoronoiCalculator calculator;
  VoronoiClipper clipper;
  VoronoiDiagram diagram;
  Points cell;
  for (float scale : {1.0f, 0.01f, 100.0f}) {
    const Points panel{
        {-1 * scale, -1.5f * scale}, {1 * scale, -1.5f * scale}, {1 * scale, 1.5f * scale}, {-1 * scale, 1.5f * scale}};
    const long double panelArea = AreaOf(panel);
    for (uint32_t seed = 0; seed < 1500; ++seed) {
      std::mt19937 rng(seed);
      std::uniform_real_distribution<float> unit(0.0f, 1.0f);
      std::normal_distribution<float> radius(0.5f, 0.5f);
      const glm::vec2 hit{(unit(rng) * 2 - 1) * scale, (unit(rng) * 3 - 1.5f) * scale};
      Points sites;
      for (int i = 0; i < 10; ++i) {
        const float r = std::fabs(radius(rng)) * scale;
        const float theta = unit(rng) * 6.2831855f;
        sites.push_back({hit.x + r * std::cos(theta), hit.y + r * std::sin(theta)});
      }
      calculator.CalculateDiagram(sites, diagram);
      long double total = 0;
      for (int32_t s = 0; s < 10; ++s) {
        clipper.ClipSite(diagram, panel, s, cell);
        for (const glm::vec2& p : cell) {
          ASSERT_TRUE(VectorExtensions::IsReal(p)) << "scale " << scale << " seed " << seed;
        }
        ASSERT_GE(AreaOf(cell), 0) << "scale " << scale << " seed " << seed << " site " << s;
        ASSERT_FALSE(SelfIntersects(cell)) << "scale " << scale << " seed " << seed << " site " << s;
        total += AreaOf(cell);
      }
      ASSERT_NEAR(static_cast<double>(total / panelArea), 1.0, 1e-4) << "scale " << scale << " seed " << seed;
    }
  }
}

}  // namespace
}  // namespace game
