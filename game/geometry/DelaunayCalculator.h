#pragma once
// DelaunayCalculator: Delaunay triangulation of plane points by incremental insertion
// with edge flips, the base of the wall shatter's Voronoi cells.
//
// How it works: the points are inserted in input order (the shatter's sites are random
// already, so there is no shuffling) into a bounding triangle made of the highest input
// point and two symbolic points, -2 above every point and -1 below every point. Every
// triangle ever made stays in one list as a node of the history graph; a new point is
// located by walking down that graph from the root. Flips restore the empty-circumcircle
// property. A point that lands on an edge between two input points splits the two
// triangles of that edge into four. The side and circle tests are exact (ExactPredicates),
// so the result is a Delaunay triangulation of the float points at any scale.
//
// Contract:
// - CalculateTriangulation fills a DelaunayTriangulation: Vertices = the input points in
//   input order, Triangles = the counter-clockwise inner triangles (no symbolic corner),
//   in the order their nodes were made. The calculator keeps no result between calls and
//   holds the caller's list only while a call runs; its node list is reused.
// - Errors are exceptions, and the call is abandoned before the result is touched:
//   std::invalid_argument("points") for a missing list, std::invalid_argument("You need
//   at least 3 points for a triangulation") for fewer than three points,
//   std::invalid_argument("Points must have finite coordinates") when any coordinate is
//   NaN or infinite (such a point has no place in the height order or the predicates).
//   A broken history graph (which exact tests should never produce) surfaces as
//   "This should never happen", "p0 and p1 not on triangle", "p not in triangle", or
//   std::runtime_error("Edge flips did not converge") when one insertion needs more flips
//   than a triangulation of the input could have; none of them can loop or overflow.
// - Repeated points: of several points with identical coordinates only the first in input
//   order is triangulated; the later copies keep their place in Vertices but are a corner
//   of no triangle (so they get no Voronoi cell). Points that are merely very close are
//   triangulated as they are; every distinct point is a corner of some triangle unless all
//   the points lie on one line.
// - All points on one line (exactly, after dropping repeats; this includes fewer than three
//   distinct points): there is no inner triangle, so Triangles is empty.
// - An edge with a symbolic end is flipped only when the flip makes a triangle that turns
//   strictly counter-clockwise, so three input points in a row on the hull never become
//   a flat triangle that hides the middle one.
// - The legalisation after each insertion runs on an explicit stack, in the same
//   depth-first order as the textbook recursion, so large inputs cannot exhaust the
//   call stack.

#include "game/geometry/DelaunayTriangulation.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace game {

class DelaunayCalculator {
 public:
  // A node of the history graph. Corners are positions in the input list or the
  // symbolic points -1 and -2; children and neighbours are positions in the node list.
  struct TriangleNode {
    int32_t P0;
    int32_t P1;
    int32_t P2;
    int32_t C0 = -1;
    int32_t C1 = -1;
    int32_t C2 = -1;
    // Across the edge opposite P0, P1, P2; may name a node replaced since (see LeafWithEdge).
    int32_t A0 = -1;
    int32_t A1 = -1;
    int32_t A2 = -1;

    TriangleNode(int32_t p0, int32_t p1, int32_t p2) : P0(p0), P1(p1), P2(p2) {}

    bool IsLeaf() const { return C0 < 0 && C1 < 0 && C2 < 0; }
    bool IsInner() const { return P0 >= 0 && P1 >= 0 && P2 >= 0; }
    bool HasEdge(int32_t e0, int32_t e1) const;
    // Throws std::invalid_argument("p0 and p1 not on triangle").
    int32_t OtherPoint(int32_t p0, int32_t p1) const;
    // Throws std::invalid_argument("p not in triangle").
    int32_t Opposite(int32_t p) const;
  };

  DelaunayCalculator();

  DelaunayTriangulation CalculateTriangulation(const std::vector<glm::vec2>& verts);
  void CalculateTriangulation(const std::vector<glm::vec2>& verts, DelaunayTriangulation& result);
  // The forms that can be handed a missing list (nullptr), which is an error.
  DelaunayTriangulation CalculateTriangulation(const std::vector<glm::vec2>* verts);
  void CalculateTriangulation(const std::vector<glm::vec2>* verts, DelaunayTriangulation& result);

  // The history graph of the last calculation: node 0 is the root. For diagnostics and
  // for measuring its memory; it is cleared by the next calculation.
  const std::vector<TriangleNode>& HistoryGraph() const { return m_triangles; }

 private:
  struct LegalizeStep {
    int32_t ti0;
    int32_t ti1;
    int32_t pi;
    int32_t li0;
    int32_t li1;
  };

  bool Higher(int32_t pi0, int32_t pi1) const;
  bool ToTheLeft(int32_t pi, int32_t li0, int32_t li1) const;
  bool PointInTriangle(int32_t pi, int32_t ti) const;
  void RunBowyerWatson();
  // Which corner of t lies opposite an edge between two input points that passes through
  // point pi, or -1 when none does.
  int32_t EdgeThrough(int32_t pi, const TriangleNode& t) const;
  void SplitEdge(int32_t pi, int32_t ti, int32_t opposite);
  int32_t FindTriangleNode(int32_t pi) const;
  int32_t LeafWithEdge(int32_t ti, int32_t e0, int32_t e1) const;
  bool LegalEdge(int32_t k, int32_t l, int32_t i, int32_t j) const;
  void LegalizeEdge(int32_t ti0, int32_t ti1, int32_t pi, int32_t li0, int32_t li1);
  void GenerateResult(DelaunayTriangulation& result) const;

  void Calculate(const std::vector<glm::vec2>& verts, DelaunayTriangulation& result);
  // Marks the later copies of repeated points and tells whether the distinct points span
  // an area at all.
  bool MarkRepeatsAndCheckArea();

  int32_t m_highest = -1;
  const std::vector<glm::vec2>* m_verts = nullptr;
  std::vector<TriangleNode> m_triangles;

  // Scratch lists reused between calls.
  std::vector<int32_t> m_order;
  std::vector<uint8_t> m_isRepeat;
  std::vector<LegalizeStep> m_legalizeStack;
  int64_t m_flipBudget = 0;
};

}  // namespace game
