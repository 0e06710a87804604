/*
 * Runs VoronoiCalculator on small site sets whose diagrams can be worked by hand and checks the
 * vertices, the edges and the table of where each site's edge run starts. Most tests read a site's
 * edges through that table, so its alignment with the site list is checked again wherever sites
 * are co-circular, surrounded or repeated. The remaining tests cover the errors for bad input,
 * refilling a used diagram, the triangle helpers behind the edges, and the text form of an edge.
 */
#include "game/geometry/VoronoiCalculator.h"

#include "game/geometry/Geom.h"

#include "GeometryTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {
namespace {

using Points = std::vector<glm::vec2>;
using EdgeType = VoronoiDiagram::EdgeType;

// Edge runs are aligned with sites and hold only that site's edges.
void ExpectEdgesGroupedBySite(const VoronoiDiagram& diagram) {
  const std::vector<int32_t>& first = diagram.FirstEdgeBySite();
  // The table may be shorter than the site list: sites all on one line leave it empty, and then
  // there is nothing to walk.
  ASSERT_LE(first.size(), diagram.Sites().size());
  for (std::size_t s = 0; s < first.size(); ++s) {
    // A run ends where the next one starts, and the last ends with the edge list. Equal
    // neighbouring starts mean an empty run, which the check below allows.
    const std::size_t end = s + 1 < first.size() ? static_cast<std::size_t>(first[s + 1]) : diagram.Edges().size();
    ASSERT_LE(static_cast<std::size_t>(first[s]), end);
    for (std::size_t e = static_cast<std::size_t>(first[s]); e < end; ++e) {
      EXPECT_EQ(diagram.Edges()[e].Site, static_cast<int32_t>(s)) << "edge " << e;
    }
  }
}

TEST(VoronoiCalculator, NeedsThreeSites) {
  VoronoiCalculator calculator;
  try {
    (void)calculator.CalculateDiagram(Points{{0, 0}, {1, 1}});
    // FAIL returns from the test without throwing, so the handler below sees only what the
    // calculator threw.
    FAIL() << "no error";
  } catch (const std::logic_error& e) {
    EXPECT_STREQ(e.what(), "Not implemented for < 3 vertices");
  }
}

TEST(VoronoiCalculator, PassesTriangulationErrorsThrough) {
  VoronoiCalculator calculator;
  VoronoiDiagram diagram;
  try {
    // Three sites are enough to pass the count check, so the NAN alone causes this error. The
    // handler takes the narrower invalid_argument, which the logic_error of the count check would
    // not match.
    calculator.CalculateDiagram(Points{{0, 0}, {1, 0}, {0, NAN}}, diagram);
    FAIL() << "no error";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "Points must have finite coordinates");
  }
}

TEST(VoronoiCalculator, ThreeSitesGetTwoRaysEachFromTheOneCircumcentre) {
  // The right angle is at site 0, so the circumcentre is the middle of the hypotenuse from (4, 0)
  // to (0, 2), which is (2, 1).
  const Points sites{{0, 0}, {4, 0}, {0, 2}};
  VoronoiCalculator calculator;
  const VoronoiDiagram diagram = calculator.CalculateDiagram(sites);

  // The addresses are compared, not the contents: the diagram's sites are the triangulation's own
  // vertex list and no second copy.
  EXPECT_EQ(&diagram.Sites(), &diagram.Triangulation().Vertices());
  EXPECT_EQ(diagram.Sites(), sites);
  ASSERT_EQ(diagram.Vertices().size(), 1u);
  EXPECT_NEAR(diagram.Vertices()[0].x, 2.0f, 1e-6f);
  EXPECT_NEAR(diagram.Vertices()[0].y, 1.0f, 1e-6f);
  EXPECT_EQ(diagram.FirstEdgeBySite(), (std::vector<int32_t>{0, 2, 4}));
  ASSERT_EQ(diagram.Edges().size(), 6u);

  for (int32_t s = 0; s < 3; ++s) {
    // With runs starting at 0, 2 and 4, site s owns edges 2s and 2s + 1, the counter-clockwise ray
    // first.
    const VoronoiDiagram::Edge& ccw = diagram.Edges()[static_cast<std::size_t>(2 * s)];
    const VoronoiDiagram::Edge& cw = diagram.Edges()[static_cast<std::size_t>(2 * s + 1)];
    EXPECT_EQ(ccw.Type, EdgeType::RayCCW);
    EXPECT_EQ(cw.Type, EdgeType::RayCW);
    for (const VoronoiDiagram::Edge* e : {&ccw, &cw}) {
      EXPECT_EQ(e->Site, s);
      EXPECT_EQ(e->Vert0, 0);
      // A ray has no far vertex, so Vert1 holds -1 and Direction says where it goes.
      EXPECT_EQ(e->Vert1, -1);
    }
    // The cell is the wedge between the two rays: read as the clipper does (RayCW
    // backwards), the site lies on the left of both lines.
    const glm::vec2 c = diagram.Vertices()[0];
    const glm::vec2& site = sites[static_cast<std::size_t>(s)];
    EXPECT_TRUE(Geom::ToTheLeft(site, c, c + ccw.Direction)) << "site " << s;
    // For site 0 the clockwise ray runs down from (2, 1). Reversed, it runs up the line x = 2,
    // which has (0, 0) on its left.
    EXPECT_TRUE(Geom::ToTheLeft(site, c, c - cw.Direction)) << "site " << s;
  }
  // The rays run along the perpendicular bisectors, outwards: site 0's cell is bounded by
  // the bisector with site 2 (y = 1, running left) and the one with site 1 (x = 2, running down).
  EXPECT_LT(diagram.Edges()[0].Direction.x, 0.0f);
  EXPECT_EQ(diagram.Edges()[0].Direction.y, 0.0f);
  EXPECT_EQ(diagram.Edges()[1].Direction.x, 0.0f);
  EXPECT_LT(diagram.Edges()[1].Direction.y, 0.0f);
}

TEST(VoronoiCalculator, SquareDropsTheSegmentBetweenItsTwoEqualCircumcentres) {
  const Points sites{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
  VoronoiCalculator calculator;
  const VoronoiDiagram diagram = calculator.CalculateDiagram(sites);
  // Both triangles of the square have their circumcentre at (1, 1). The two vertices stay separate
  // entries, one per triangle; only the zero-length segment between them is left out.
  ASSERT_EQ(diagram.Vertices().size(), 2u);
  EXPECT_TRUE(Geom::AreCoincident(diagram.Vertices()[0], diagram.Vertices()[1]));
  EXPECT_EQ(diagram.FirstEdgeBySite().size(), 4u);
  for (const VoronoiDiagram::Edge& e : diagram.Edges()) {
    EXPECT_NE(e.Type, EdgeType::Segment) << e.ToString();
  }
  // Two rays for each of the four corners. Keeping the segment would add one edge to each end of
  // the shared diagonal, ten in all.
  EXPECT_EQ(diagram.Edges().size(), 8u);
  ExpectEdgesGroupedBySite(diagram);
}

TEST(VoronoiCalculator, InteriorSitesAreClosedBySegmentsInCounterClockwiseOrder) {
  // Site 4 is surrounded: its cell is the diamond of four segments.
  const Points sites{{-2, -1}, {2, -1.2f}, {2.2f, 1}, {-2, 1.1f}, {0, 0}};
  VoronoiCalculator calculator;
  const VoronoiDiagram diagram = calculator.CalculateDiagram(sites);
  ASSERT_EQ(diagram.FirstEdgeBySite().size(), 5u);
  // Site 4 is the last site, so its run reaches to the end of the edge list and the subtraction
  // below gives its length.
  const auto first = static_cast<std::size_t>(diagram.FirstEdgeBySite()[4]);
  ASSERT_EQ(diagram.Edges().size() - first, 4u);
  for (std::size_t e = first; e < diagram.Edges().size(); ++e) {
    const VoronoiDiagram::Edge& edge = diagram.Edges()[e];
    ASSERT_EQ(edge.Type, EdgeType::Segment);
    // Counter-clockwise around the site: the site is left of every segment.
    const glm::vec2 a = diagram.Vertices()[static_cast<std::size_t>(edge.Vert0)];
    const glm::vec2 b = diagram.Vertices()[static_cast<std::size_t>(edge.Vert1)];
    EXPECT_TRUE(Geom::ToTheLeft(sites[4], a, b)) << edge.ToString();
    // Consecutive segments join up.
    const VoronoiDiagram::Edge& next = diagram.Edges()[e + 1 < diagram.Edges().size() ? e + 1 : first];
    EXPECT_EQ(edge.Vert1, next.Vert0);
  }
  ExpectEdgesGroupedBySite(diagram);
}

TEST(VoronoiCalculator, SitesWithoutTrianglesHaveNoEdges) {
  VoronoiCalculator calculator;
  // All on one line: nothing at all.
  const VoronoiDiagram line = calculator.CalculateDiagram(Points{{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  EXPECT_TRUE(line.Triangulation().Triangles().empty());
  EXPECT_TRUE(line.Vertices().empty());
  EXPECT_TRUE(line.Edges().empty());
  EXPECT_TRUE(line.FirstEdgeBySite().empty());
  EXPECT_EQ(line.Sites().size(), 4u);

  // A repeated site in the middle gets an empty run, and the sites after it stay aligned.
  const Points repeated{{0, 0}, {4, 0}, {4, 0}, {2, 3}};
  const VoronoiDiagram diagram = calculator.CalculateDiagram(repeated);
  ASSERT_EQ(diagram.FirstEdgeBySite().size(), 4u);
  // Site 2 repeats site 1 and is a corner of no triangle. Its start equals that of site 3, so its
  // run is empty, yet it keeps its place in the table.
  EXPECT_EQ(diagram.FirstEdgeBySite()[2], diagram.FirstEdgeBySite()[3]);
  ExpectEdgesGroupedBySite(diagram);
}

TEST(VoronoiCalculator, RefillsADiagramAndMayReadItsOwnSites) {
  const Points sites = test::RandomPoints(30, 50.0f, 3);
  VoronoiCalculator calculator;
  const VoronoiDiagram expected = calculator.CalculateDiagram(sites);

  VoronoiDiagram diagram;
  // The larger set goes in first, so anything left over from its 60 sites would show in the sizes
  // compared below.
  calculator.CalculateDiagram(test::RandomPoints(60, 50.0f, 4), diagram);
  calculator.CalculateDiagram(sites, diagram);
  EXPECT_EQ(diagram.Vertices().size(), expected.Vertices().size());
  EXPECT_EQ(diagram.Edges().size(), expected.Edges().size());
  EXPECT_EQ(diagram.FirstEdgeBySite(), expected.FirstEdgeBySite());

  // The input here is a reference into the diagram being refilled, so the sites must survive the
  // clearing of their own storage.
  calculator.CalculateDiagram(diagram.Sites(), diagram);
  EXPECT_EQ(diagram.Sites(), sites);
  EXPECT_EQ(diagram.Edges().size(), expected.Edges().size());
  EXPECT_EQ(diagram.FirstEdgeBySite(), expected.FirstEdgeBySite());

  diagram.Clear();
  EXPECT_TRUE(diagram.Sites().empty());
  EXPECT_TRUE(diagram.Vertices().empty());
  EXPECT_TRUE(diagram.Edges().empty());
  EXPECT_TRUE(diagram.FirstEdgeBySite().empty());
}

TEST(VoronoiCalculator, SharesEdgeNeedsTwoCommonCorners) {
  // The arguments are offsets of a triangle's first corner, not triangle numbers. Offsets 0 and 3
  // share corners 1 and 2, 3 and 6 share 2 and 3, 0 and 6 share only 2, and 0 and 9 share none.
  const std::vector<int32_t> tris{0, 1, 2, 2, 1, 3, 3, 4, 2, 5, 6, 7};
  EXPECT_TRUE(VoronoiCalculator::SharesEdge(tris, 0, 3));
  EXPECT_FALSE(VoronoiCalculator::SharesEdge(tris, 0, 6));
  EXPECT_TRUE(VoronoiCalculator::SharesEdge(tris, 3, 6));
  EXPECT_FALSE(VoronoiCalculator::SharesEdge(tris, 0, 9));
}

TEST(PTComparer, OrdersBySiteThenCounterClockwiseFromPlusX) {
  // Four triangles around site 0 at the origin, with centroids straight along -x, at
  // -135 degrees, at +x and at 90 degrees.
  const std::vector<glm::vec2> verts{{0, 0},  {-3, 1}, {-3, -1}, {-1, -3}, {-3, -1.5f},
                                     {3, -1}, {3, 1},  {1, 3},   {-1, 3}};
  const std::vector<int32_t> tris{0, 1, 2, 0, 4, 3, 0, 5, 6, 0, 7, 8};
  VoronoiCalculator::PTComparer cmp;
  cmp.SetVerts(&verts);
  cmp.SetTris(&tris);
  // The second value is again an offset into tris, so 0, 3, 6 and 9 name the four triangles in
  // turn.
  const VoronoiCalculator::PointTriangle alongMinusX{0, 0};
  const VoronoiCalculator::PointTriangle lowerLeft{0, 3};
  const VoronoiCalculator::PointTriangle alongPlusX{0, 6};
  const VoronoiCalculator::PointTriangle up{0, 9};
  EXPECT_LT(cmp.Compare(alongPlusX, up), 0);
  EXPECT_LT(cmp.Compare(up, alongMinusX), 0);
  // Angles run a full turn from +x, so the lower left comes after -x. Signed angles from -180 to
  // 180 degrees would put it first.
  EXPECT_LT(cmp.Compare(alongMinusX, lowerLeft), 0);
  EXPECT_GT(cmp.Compare(lowerLeft, alongPlusX), 0);
  EXPECT_EQ(cmp.Compare(up, up), 0);
  EXPECT_LT(cmp.Compare(VoronoiCalculator::PointTriangle{0, 9}, VoronoiCalculator::PointTriangle{1, 0}), 0);
}

TEST(VoronoiEdge, TextForm) {
  // A segment prints its two vertex indices and leaves out the direction, so the NAN does not
  // appear.
  EXPECT_EQ(VoronoiDiagram::Edge(EdgeType::Segment, 3, 1, 7, {NAN, NAN}).ToString(), "VoronoiEdge(Segment, 3, 1, 7)");
  // Both kinds of ray print as Ray, with the direction in place of the second vertex.
  EXPECT_EQ(VoronoiDiagram::Edge(EdgeType::RayCCW, 0, 2, -1, {0.5f, -1}).ToString(),
            "VoronoiEdge(Ray, 0, 2, (0.5, -1))");
  EXPECT_EQ(VoronoiDiagram::Edge(EdgeType::RayCW, 4, 0, -1, {0.1f, 2}).ToString(), "VoronoiEdge(Ray, 4, 0, (0.1, 2))");
}

}  // namespace
}  // namespace game
