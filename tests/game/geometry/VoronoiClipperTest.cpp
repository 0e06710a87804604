/*
 * Checks how a convex polygon is clipped to the Voronoi cell of one site. Hand-built diagrams with
 * a single edge isolate one half-plane cut whose result can be worked out on paper. Diagrams from
 * the calculator then test whole cells: degenerate sites, a diagram translated after it was
 * computed, and random sites whose cells must add up to the outline. Several tests reuse one
 * clipper and one output vector from site to site, so anything left over from an earlier clip
 * would show as a wrong cell.
 */
#include "game/geometry/VoronoiClipper.h"

#include "game/geometry/Geom.h"
#include "game/geometry/VectorExtensions.h"
#include "game/geometry/VoronoiCalculator.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

using Points = std::vector<glm::vec2>;
using EdgeType = VoronoiDiagram::EdgeType;

// A diagram of one site whose cell is the half-plane left of the line through lp along ld.
VoronoiDiagram HalfPlane(const glm::vec2& lp, const glm::vec2& ld, EdgeType type = EdgeType::RayCCW) {
  VoronoiDiagram diagram;
  // The site lies on the border of its own cell here; the areas the tests expect follow from lp
  // and ld alone.
  diagram.Sites().push_back(lp);
  diagram.Vertices().push_back(lp);
  diagram.Edges().emplace_back(type, 0, 0, -1, ld);
  // One entry makes 0 the only valid site index, which the Errors test relies on when it asks for
  // 1 and -1.
  diagram.FirstEdgeBySite().push_back(0);
  return diagram;
}

TEST(VoronoiClipper, KeepsTheLeftOfEachEdgeLineAndPointsOnIt) {
  const Points square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  VoronoiClipper clipper;
  struct Case {
    const char* name;
    glm::vec2 lp;
    glm::vec2 ld;
    EdgeType type;
    float area;
  };
  // Left is taken along the ray's direction, reversed for RayCW. For example, the line x = 1 going
  // up keeps x <= 1 of the 2 by 2 square, an area of 2; the RayCW case points down and is
  // reversed, so it keeps the same half.
  const Case cases[] = {
      {"cut in half", {1, -5}, {0, 1}, EdgeType::RayCCW, 2.0f},
      {"RayCW runs backwards", {1, -5}, {0, -1}, EdgeType::RayCW, 2.0f},
      {"all on the right", {-1, 0}, {0, 1}, EdgeType::RayCCW, 0.0f},
      {"all on the left", {-1, 0}, {0, -1}, EdgeType::RayCCW, 4.0f},
      {"along an edge", {0, 0}, {1, 0}, EdgeType::RayCCW, 4.0f},
      {"touching a corner only", {2, 0}, {1, 1}, EdgeType::RayCCW, 4.0f},
      {"the corner's far side", {2, 0}, {-1, -1}, EdgeType::RayCCW, 0.0f},
  };
  for (const Case& c : cases) {
    const Points clipped = clipper.ClipSite(HalfPlane(c.lp, c.ld, c.type), square, 0);
    EXPECT_NEAR(Geom::Area(clipped), c.area, 1e-5f) << c.name;
    for (const glm::vec2& p : clipped) {
      // Corners made by the cut lie on the line itself, so this check needs ToTheLeft to count
      // points on the line as left.
      EXPECT_TRUE(Geom::ToTheLeft(p, c.lp, c.lp + (c.type == EdgeType::RayCW ? -c.ld : c.ld))) << c.name;
    }
  }
  // A polygon that only touches the line with one corner keeps that corner (and nothing else).
  const Points touching = clipper.ClipSite(HalfPlane({0, 0}, {1, 0}), Points{{0, 0}, {1, -1}, {2, -1}}, 0);
  // The number of points is left open: the corner may be repeated, but no other point may appear.
  ASSERT_FALSE(touching.empty());
  for (const glm::vec2& p : touching) {
    EXPECT_EQ(p, glm::vec2(0, 0));
  }
}

TEST(VoronoiClipper, FlatCrossingsStayOnThePolygonEdge) {
  // The bottom edge climbs through y = 0 at a slope of 1/2000, too flat for the line
  // intersection; the crossing is still found where the edge passes the line, at x = 0.
  const Points sliver{{-1000, -0.5f}, {1000, 0.5f}, {1000, 10}, {-1000, 10}};
  VoronoiClipper clipper;
  const Points clipped = clipper.ClipSite(HalfPlane({0, 0}, {1, 0}), sliver, 0);
  // The lower left corner falls below the line and is replaced by two crossings, near x = 0 on the
  // bottom edge and at y = 0 on the left side. With the three corners kept, that makes five.
  ASSERT_EQ(clipped.size(), 5u);
  bool foundCrossing = false;
  for (const glm::vec2& p : clipped) {
    ASSERT_TRUE(VectorExtensions::IsReal(p));
    // The two limits fit the slope: an x error of 0.1 on the edge changes y by only 0.1 / 2000 =
    // 0.00005.
    foundCrossing = foundCrossing || (std::fabs(p.x) < 0.1f && std::fabs(p.y) < 1e-4f);
  }
  EXPECT_TRUE(foundCrossing);
}

TEST(VoronoiClipper, Errors) {
  const Points square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  VoronoiClipper clipper;
  // The marker point reveals whether the output was touched before the exception left the call.
  Points clipped{{9, 9}};
  try {
    clipper.ClipSite(HalfPlane({1, 1}, {0, 1}, EdgeType::Line), square, 0, clipped);
    // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW because
    // the message is compared too.
    ADD_FAILURE() << "no error for a Line edge";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Haven't implemented voronoi halfplanes yet");
  }
  EXPECT_EQ(clipped, (Points{{9, 9}}));
  EXPECT_THROW(clipper.ClipSite(HalfPlane({1, 1}, {0, 1}), square, 1, clipped), std::out_of_range);
  EXPECT_THROW(clipper.ClipSite(HalfPlane({1, 1}, {0, 1}), square, -1, clipped), std::out_of_range);
}

TEST(VoronoiClipper, SitesWithoutACellClipToNothing) {
  const Points square{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
  VoronoiCalculator calculator;
  VoronoiClipper clipper;
  Points clipped;

  // Three points on one line span no triangle, so the test expects an empty result for each of
  // them.
  const VoronoiDiagram line = calculator.CalculateDiagram(Points{{0, 0}, {1, 0}, {2, 0}});
  for (int32_t s = 0; s < 3; ++s) {
    clipper.ClipSite(line, square, s, clipped);
    EXPECT_TRUE(clipped.empty()) << "site " << s;
  }

  // The repeat (site 3) has no cell; the other three still tile the square.
  const VoronoiDiagram repeated = calculator.CalculateDiagram(Points{{-5, -5}, {5, -4}, {0, 6}, {5, -4}});
  float area = 0;
  for (int32_t s = 0; s < 4; ++s) {
    clipper.ClipSite(repeated, square, s, clipped);
    // Before site 3 is clipped the vector still holds the cell of site 2, so an empty result also
    // proves that old output is cleared.
    EXPECT_EQ(clipped.empty(), s == 3) << "site " << s;
    area += Geom::Area(clipped);
  }
  // The square is 20 by 20, so the three cells must sum to 400.
  EXPECT_NEAR(area, 400.0f, 1e-3f);
}

TEST(VoronoiClipper, OutputMayBeThePolygonItself) {
  const VoronoiDiagram diagram = VoronoiCalculator().CalculateDiagram(Points{{0, 0}, {4, 0}, {0, 4}});
  Points polygon{{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
  // Has to be computed before the aliased call, which overwrites polygon. Site 0 keeps x <= 2 and
  // y <= 2, the bisectors towards the other two sites.
  const Points expected = VoronoiClipper().ClipSite(diagram, polygon, 0);
  VoronoiClipper clipper;
  clipper.ClipSite(diagram, polygon, 0, polygon);
  EXPECT_EQ(polygon, expected);
}

TEST(VoronoiClipper, DiagramMovedIntoPlaceClipsLikeOneComputedThere) {
  // A wall draws its sites around the origin ahead of a hit and moves them to the point
  // of impact: the cells must be the ones of the sites computed where they land.
  const Points outline{{-1, -1.5f}, {1, -1.5f}, {1, 1.5f}, {-1, 1.5f}};
  VoronoiCalculator calculator;
  VoronoiClipper clipper;
  for (uint32_t seed = 0; seed < 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> radius(0.0f, 1.5f), angle(0.0f, 6.2831855f), place(-1.0f, 1.0f);
    const glm::vec2 impact{place(rng), 1.5f * place(rng)};
    Points offsets, placed;
    for (int32_t i = 0; i < 12; ++i) {
      const float r = radius(rng), a = angle(rng);
      offsets.push_back({r * std::cos(a), r * std::sin(a)});
      // Uses the same r and a as the offset, so the two lists differ by impact alone.
      placed.push_back({impact.x + r * std::cos(a), impact.y + r * std::sin(a)});
    }
    const VoronoiDiagram there = calculator.CalculateDiagram(placed);
    VoronoiDiagram moved = calculator.CalculateDiagram(offsets);
    // Copied before Translate, which changes the diagram in place, so that each vertex can be
    // compared with its old position.
    const VoronoiDiagram unmoved = moved;
    moved.Translate(impact);
    EXPECT_EQ(moved.Sites(), placed);
    ASSERT_EQ(moved.Vertices().size(), unmoved.Vertices().size());
    for (std::size_t v = 0; v < moved.Vertices().size(); ++v) {
      // NaN compares unequal even to itself, so such vertices need their own check: a translation
      // must leave them NaN.
      if (std::isnan(unmoved.Vertices()[v].x)) {
        EXPECT_TRUE(std::isnan(moved.Vertices()[v].x));
      } else {
        EXPECT_EQ(moved.Vertices()[v], unmoved.Vertices()[v] + impact);
      }
    }
    ASSERT_EQ(moved.Edges().size(), there.Edges().size());
    for (int32_t site = 0; site < 12; ++site) {
      const Points a = clipper.ClipSite(there, outline, site);
      const Points b = clipper.ClipSite(moved, outline, site);
      // Corners are compared index by index below, so both diagrams must also yield them in the
      // same order, starting at the same corner.
      ASSERT_EQ(a.size(), b.size()) << "site " << site;
      for (std::size_t i = 0; i < a.size(); ++i) {
        // A tolerance is needed because vertices computed around the origin and then shifted round
        // differently from those computed at the impact.
        EXPECT_NEAR(a[i].x, b[i].x, 1e-5f) << "site " << site;
        EXPECT_NEAR(a[i].y, b[i].y, 1e-5f) << "site " << site;
      }
    }
  }
}

// The shatter's guarantees on random sites: every cell convex, inside the outline, within
// its own site's Voronoi region (so no two overlap), and together exactly the outline.
struct ShatterCase {
  const char* name;
  int32_t sites;
  // When true, sites come from a wider square and are kept even outside the outline; their cells
  // may then be empty.
  bool sitesOutsideToo;
};

class VoronoiShatter : public ::testing::TestWithParam<ShatterCase> {};

TEST_P(VoronoiShatter, CellsTileTheConvexOutline) {
  const ShatterCase& param = GetParam();
  // A convex outline a hundred units across, counter-clockwise like a wall's.
  Points outline;
  for (int32_t i = 0; i < 7; ++i) {
    const float a = static_cast<float>(i) * 6.2831855f / 7.0f + 0.3f;
    outline.push_back({60.0f * std::cos(a), 45.0f * std::sin(a)});
  }
  const float outlineArea = Geom::Area(outline);

  VoronoiCalculator calculator;
  VoronoiClipper clipper;
  // Lives outside the seed loop like the calculator, clipper and cell, so each round starts with
  // what the last one left in them.
  VoronoiDiagram diagram;
  Points cell;
  for (uint32_t seed = 0; seed < 10; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Spreads the seeds by site count: 3 sites use 300 to 309, 10 sites use 1000 to 1009.
    std::mt19937 rng(seed + 100u * static_cast<uint32_t>(param.sites));
    std::uniform_real_distribution<float> coordinate(param.sitesOutsideToo ? -90.0f : -60.0f,
                                                     param.sitesOutsideToo ? 90.0f : 60.0f);
    Points sites;
    while (static_cast<int32_t>(sites.size()) < param.sites) {
      const glm::vec2 p{coordinate(rng), coordinate(rng)};
      bool inside = true;
      for (std::size_t i = 0; i < outline.size(); ++i) {
        // A positive orientation means left of the edge, which is inside for a counter-clockwise
        // outline. A point exactly on the border is rejected.
        inside = inside && test::Orientation(outline[i], outline[(i + 1) % outline.size()], p) > 0;
      }
      if (inside || param.sitesOutsideToo) {
        sites.push_back(p);
      }
    }
    calculator.CalculateDiagram(sites, diagram);

    // Summed in double so that adding up to 200 float areas brings in little rounding of its own.
    double total = 0;
    for (int32_t s = 0; s < param.sites; ++s) {
      clipper.ClipSite(diagram, outline, s, cell);
      if (!param.sitesOutsideToo) {
        // A site strictly inside the outline has some space around it that belongs to its cell, so
        // the clip must leave at least a triangle.
        EXPECT_GE(cell.size(), 3u) << "site " << s << " inside the outline has no cell";
      }
      // A distance in outline units. The convexity check scales it by 100 because an orientation
      // value grows with the lengths of the sides, unlike a distance.
      const float tolerance = 1e-3f;
      for (std::size_t i = 0; i < cell.size(); ++i) {
        const glm::vec2& a = cell[i];
        const glm::vec2& b = cell[(i + 1) % cell.size()];
        const glm::vec2& c = cell[(i + 2) % cell.size()];
        ASSERT_TRUE(VectorExtensions::IsReal(a));
        // Convex: no right turn beyond rounding.
        EXPECT_GE(test::Orientation(a, b, c), -tolerance * 100.0f) << "site " << s << " corner " << i;
        // Inside the outline.
        for (std::size_t o = 0; o < outline.size(); ++o) {
          const glm::vec2& o0 = outline[o];
          const glm::vec2& o1 = outline[(o + 1) % outline.size()];
          // Dividing the orientation by the edge length turns it into the distance of the corner
          // from the edge line, which can be compared with the tolerance.
          const float length = std::hypot(o1.x - o0.x, o1.y - o0.y);
          EXPECT_GE(test::Orientation(o0, o1, a) / length, -tolerance) << "site " << s;
        }
        // Within its own site's region: no other site is nearer to any corner.
        const glm::vec2& own = sites[static_cast<std::size_t>(s)];
        const float ownDistance = std::hypot(a.x - own.x, a.y - own.y);
        for (const glm::vec2& other : sites) {
          // Checking corners is enough: cell and region are both convex, so if the corners are in
          // the region the whole cell is. The site itself is in the list too and passes with equal
          // distances.
          EXPECT_LE(ownDistance, std::hypot(a.x - other.x, a.y - other.y) + tolerance) << "site " << s;
        }
      }
      total += Geom::Area(cell);
    }
    // Cells that stay inside the outline and do not overlap can reach its full area only if they
    // leave no gap.
    EXPECT_NEAR(total, outlineArea, outlineArea * 1e-5);
  }
}

INSTANTIATE_TEST_SUITE_P(Sites, VoronoiShatter,
                         ::testing::Values(ShatterCase{"three", 3, false}, ShatterCase{"ten", 10, false},
                                           ShatterCase{"fifty", 50, false}, ShatterCase{"twoHundred", 200, false},
                                           ShatterCase{"tenScattered", 10, true},
                                           ShatterCase{"fiftyScattered", 50, true}),
                         [](const ::testing::TestParamInfo<ShatterCase>& info) {
                           // Becomes part of the test's name, where gtest accepts only letters,
                           // digits and underscores and requires the names to be unique.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace game
