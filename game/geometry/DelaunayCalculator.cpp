#include "game/geometry/DelaunayCalculator.h"

#include "game/geometry/ExactPredicates.h"
#include "game/geometry/Geom.h"
#include "game/geometry/VectorExtensions.h"

#include <algorithm>
#include <stdexcept>

namespace game {

namespace {

// +1, 0 or -1 as a, b, c turn counter-clockwise, lie on one line or turn clockwise.
int Orientation(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  return ExactPredicates::Orientation(a, b, c);
}

}  // namespace

bool DelaunayCalculator::TriangleNode::HasEdge(int32_t e0, int32_t e1) const {
  const bool has0 = (P0 == e0 || P1 == e0 || P2 == e0);
  const bool has1 = (P0 == e1 || P1 == e1 || P2 == e1);
  return has0 && has1;
}

int32_t DelaunayCalculator::TriangleNode::OtherPoint(int32_t p0, int32_t p1) const {
  if (!HasEdge(p0, p1)) {
    throw std::invalid_argument("p0 and p1 not on triangle");
  }
  if (P0 != p0 && P0 != p1) {
    return P0;
  }
  if (P1 != p0 && P1 != p1) {
    return P1;
  }
  if (P2 != p0 && P2 != p1) {
    return P2;
  }
  // Only a node with a repeated corner gets here; it has no third point to give.
  throw std::invalid_argument("p0 and p1 not on triangle");
}

int32_t DelaunayCalculator::TriangleNode::Opposite(int32_t p) const {
  if (p == P0) {
    return A0;
  }
  if (p == P1) {
    return A1;
  }
  if (p == P2) {
    return A2;
  }
  throw std::invalid_argument("p not in triangle");
}

DelaunayCalculator::DelaunayCalculator() = default;

DelaunayTriangulation DelaunayCalculator::CalculateTriangulation(const std::vector<glm::vec2>& verts) {
  return CalculateTriangulation(&verts);
}

void DelaunayCalculator::CalculateTriangulation(const std::vector<glm::vec2>& verts, DelaunayTriangulation& result) {
  CalculateTriangulation(&verts, result);
}

DelaunayTriangulation DelaunayCalculator::CalculateTriangulation(const std::vector<glm::vec2>* verts) {
  DelaunayTriangulation result;
  CalculateTriangulation(verts, result);
  return result;
}

void DelaunayCalculator::CalculateTriangulation(const std::vector<glm::vec2>* verts, DelaunayTriangulation& result) {
  if (verts == nullptr) {
    throw std::invalid_argument("points");
  }
  if (verts->size() < 3) {
    throw std::invalid_argument("You need at least 3 points for a triangulation");
  }
  for (const glm::vec2& v : *verts) {
    if (!VectorExtensions::IsReal(v)) {
      throw std::invalid_argument("Points must have finite coordinates");
    }
  }
  // The positions are int32_t; a wall never comes anywhere near this.
  if (verts->size() > static_cast<std::size_t>(INT32_MAX / 16)) {
    throw std::invalid_argument("Too many points for a triangulation");
  }

  if (verts == &result.Vertices()) {
    // Re-triangulating a result's own vertex list: the result is cleared before it is
    // filled, so work from a copy.
    const std::vector<glm::vec2> copy = *verts;
    Calculate(copy, result);
  } else {
    Calculate(*verts, result);
  }
}

void DelaunayCalculator::Calculate(const std::vector<glm::vec2>& verts, DelaunayTriangulation& result) {
  struct ReleaseVerts {
    const std::vector<glm::vec2>*& verts;
    ~ReleaseVerts() { verts = nullptr; }
  } release{m_verts};

  m_triangles.clear();
  m_verts = &verts;
  // Each insertion adds 3 nodes and each flip 2; random sites average about 3 flips per
  // point, so 10 nodes a point saves the copies (and the doubled peak) of growing.
  const std::size_t expectedNodes = verts.size() * 10 + 1;
  if (m_triangles.capacity() < expectedNodes) {
    m_triangles.reserve(expectedNodes);
  }

  const auto count = static_cast<int32_t>(verts.size());
  m_highest = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (Higher(m_highest, i)) {
      m_highest = i;
    }
  }

  m_triangles.emplace_back(-2, -1, m_highest);

  if (MarkRepeatsAndCheckArea()) {
    RunBowyerWatson();
  }
  GenerateResult(result);
}

bool DelaunayCalculator::MarkRepeatsAndCheckArea() {
  const std::vector<glm::vec2>& verts = *m_verts;
  const auto count = static_cast<int32_t>(verts.size());

  m_order.resize(static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    m_order[static_cast<std::size_t>(i)] = i;
  }
  // Lowest first in the height order, ties by input position, so the first of a run of
  // identical points is the one that keeps its place (as it does for the highest point).
  std::sort(m_order.begin(), m_order.end(), [&verts](int32_t a, int32_t b) {
    const glm::vec2& pa = verts[static_cast<std::size_t>(a)];
    const glm::vec2& pb = verts[static_cast<std::size_t>(b)];
    if (pa.y != pb.y) {
      return pa.y < pb.y;
    }
    if (pa.x != pb.x) {
      return pa.x < pb.x;
    }
    return a < b;
  });

  m_isRepeat.assign(static_cast<std::size_t>(count), 0);
  for (int32_t i = 1; i < count; ++i) {
    const glm::vec2& prev = verts[static_cast<std::size_t>(m_order[static_cast<std::size_t>(i - 1)])];
    const glm::vec2& curr = verts[static_cast<std::size_t>(m_order[static_cast<std::size_t>(i)])];
    if (prev == curr) {
      m_isRepeat[static_cast<std::size_t>(m_order[static_cast<std::size_t>(i)])] = 1;
    }
  }

  // The lowest and the highest point are distinct unless every point is the same; the
  // set spans an area when some point is off the line through them. The test runs in
  // exact arithmetic so that it answers for the float points themselves.
  const glm::vec2& lo = verts[static_cast<std::size_t>(m_order.front())];
  const glm::vec2& hi = verts[static_cast<std::size_t>(m_order.back())];
  for (const glm::vec2& p : verts) {
    if (Orientation(lo, hi, p) != 0) {
      return true;
    }
  }
  return false;
}

bool DelaunayCalculator::Higher(int32_t pi0, int32_t pi1) const {
  if (pi0 == -2) {
    return false;
  }
  if (pi0 == -1) {
    return true;
  }
  if (pi1 == -2) {
    return true;
  }
  if (pi1 == -1) {
    return false;
  }
  const glm::vec2& a = (*m_verts)[static_cast<std::size_t>(pi0)];
  const glm::vec2& b = (*m_verts)[static_cast<std::size_t>(pi1)];
  if (a.y < b.y) {
    return true;
  }
  return a.y == b.y && a.x < b.x;
}

bool DelaunayCalculator::ToTheLeft(int32_t pi, int32_t li0, int32_t li1) const {
  if (li0 == -1) {
    return Higher(pi, li1);
  }
  if (li0 == -2) {
    return Higher(li1, pi);
  }
  if (li1 == -1) {
    return Higher(li0, pi);
  }
  if (li1 == -2) {
    return Higher(pi, li0);
  }
  const std::vector<glm::vec2>& verts = *m_verts;
  return Geom::ToTheLeft(verts[static_cast<std::size_t>(pi)], verts[static_cast<std::size_t>(li0)],
                         verts[static_cast<std::size_t>(li1)]);
}

bool DelaunayCalculator::PointInTriangle(int32_t pi, int32_t ti) const {
  const TriangleNode& t = m_triangles[static_cast<std::size_t>(ti)];
  return ToTheLeft(pi, t.P0, t.P1) && ToTheLeft(pi, t.P1, t.P2) && ToTheLeft(pi, t.P2, t.P0);
}

void DelaunayCalculator::RunBowyerWatson() {
  const auto count = static_cast<int32_t>(m_verts->size());
  for (int32_t pi = 0; pi < count; ++pi) {
    if (pi == m_highest || m_isRepeat[static_cast<std::size_t>(pi)] != 0) {
      continue;
    }
    // Inserting a point raises its degree by one per flip, and no point can have more
    // neighbours than there are points; more flips than that mean the graph is broken.
    m_flipBudget = static_cast<int64_t>(count) + 2;

    const int32_t ti = FindTriangleNode(pi);
    const TriangleNode t = m_triangles[static_cast<std::size_t>(ti)];
    const int32_t edge = EdgeThrough(pi, t);
    if (edge >= 0) {
      SplitEdge(pi, ti, edge);
      continue;
    }
    const auto k = static_cast<int32_t>(m_triangles.size());

    TriangleNode n0(pi, t.P0, t.P1);
    n0.A0 = t.A2;
    n0.A1 = k + 1;
    n0.A2 = k + 2;
    TriangleNode n1(pi, t.P1, t.P2);
    n1.A0 = t.A0;
    n1.A1 = k + 2;
    n1.A2 = k;
    TriangleNode n2(pi, t.P2, t.P0);
    n2.A0 = t.A1;
    n2.A1 = k;
    n2.A2 = k + 1;
    m_triangles.push_back(n0);
    m_triangles.push_back(n1);
    m_triangles.push_back(n2);

    TriangleNode& split = m_triangles[static_cast<std::size_t>(ti)];
    split.C0 = k;
    split.C1 = k + 1;
    split.C2 = k + 2;

    if (t.A2 != -1) {
      LegalizeEdge(k, t.A2, pi, t.P0, t.P1);
    }
    if (t.A0 != -1) {
      LegalizeEdge(k + 1, t.A0, pi, t.P1, t.P2);
    }
    if (t.A1 != -1) {
      LegalizeEdge(k + 2, t.A1, pi, t.P2, t.P0);
    }
  }
}

int32_t DelaunayCalculator::EdgeThrough(int32_t pi, const TriangleNode& t) const {
  // Only an edge between two input points can pass through a point: against an edge with
  // a symbolic end the side test is the height order, which no other point ties.
  const std::vector<glm::vec2>& verts = *m_verts;
  const int32_t corners[3] = {t.P0, t.P1, t.P2};
  const glm::vec2& p = verts[static_cast<std::size_t>(pi)];
  for (int32_t c = 0; c < 3; ++c) {
    const int32_t a = corners[(c + 1) % 3];
    const int32_t b = corners[(c + 2) % 3];
    if (a >= 0 && b >= 0 &&
        Orientation(verts[static_cast<std::size_t>(a)], verts[static_cast<std::size_t>(b)], p) == 0) {
      return c;
    }
  }
  return -1;
}

void DelaunayCalculator::SplitEdge(int32_t pi, int32_t ti, int32_t opposite) {
  // The point lies on the edge (a, b) of leaf t = (a, b, c) (counter-clockwise) and so
  // also on that edge of the leaf u = (b, a, d) across it. Splitting t alone into three
  // would leave the flat leaf (pi, a, b) that no flip removes; instead t and u are each
  // split in two, giving four triangles around pi, and their four outer edges are
  // legalised as after a split into three.
  const TriangleNode t = m_triangles[static_cast<std::size_t>(ti)];
  const int32_t corners[3] = {t.P0, t.P1, t.P2};
  const int32_t c = corners[opposite];
  const int32_t a = corners[(opposite + 1) % 3];
  const int32_t b = corners[(opposite + 2) % 3];
  const int32_t across = t.Opposite(c);
  if (across < 0) {
    throw std::runtime_error("This should never happen");
  }
  const int32_t ui = LeafWithEdge(across, a, b);
  const TriangleNode u = m_triangles[static_cast<std::size_t>(ui)];
  const int32_t d = u.OtherPoint(a, b);

  const auto k = static_cast<int32_t>(m_triangles.size());
  TriangleNode n0(pi, b, c);
  n0.A0 = t.Opposite(a);
  n0.A1 = k + 1;
  n0.A2 = k + 3;
  TriangleNode n1(pi, c, a);
  n1.A0 = t.Opposite(b);
  n1.A1 = k + 2;
  n1.A2 = k;
  TriangleNode n2(pi, a, d);
  n2.A0 = u.Opposite(b);
  n2.A1 = k + 3;
  n2.A2 = k + 1;
  TriangleNode n3(pi, d, b);
  n3.A0 = u.Opposite(a);
  n3.A1 = k;
  n3.A2 = k + 2;
  m_triangles.push_back(n0);
  m_triangles.push_back(n1);
  m_triangles.push_back(n2);
  m_triangles.push_back(n3);

  TriangleNode& splitT = m_triangles[static_cast<std::size_t>(ti)];
  splitT.C0 = k;
  splitT.C1 = k + 1;
  TriangleNode& splitU = m_triangles[static_cast<std::size_t>(ui)];
  splitU.C0 = k + 2;
  splitU.C1 = k + 3;

  if (n0.A0 != -1) {
    LegalizeEdge(k, n0.A0, pi, b, c);
  }
  if (n1.A0 != -1) {
    LegalizeEdge(k + 1, n1.A0, pi, c, a);
  }
  if (n2.A0 != -1) {
    LegalizeEdge(k + 2, n2.A0, pi, a, d);
  }
  if (n3.A0 != -1) {
    LegalizeEdge(k + 3, n3.A0, pi, d, b);
  }
}

int32_t DelaunayCalculator::FindTriangleNode(int32_t pi) const {
  // Children always come later in the list than their parent, so the walk ends.
  int32_t ti = 0;
  while (!m_triangles[static_cast<std::size_t>(ti)].IsLeaf()) {
    const TriangleNode& t = m_triangles[static_cast<std::size_t>(ti)];
    if (t.C0 >= 0 && PointInTriangle(pi, t.C0)) {
      ti = t.C0;
    } else if (t.C1 >= 0 && PointInTriangle(pi, t.C1)) {
      ti = t.C1;
    } else if (t.C2 >= 0) {
      ti = t.C2;
    } else {
      // A flipped or edge-split node has two children, and a point in the node is in
      // one of them; not in the first means in the second.
      ti = t.C1;
    }
  }
  return ti;
}

int32_t DelaunayCalculator::LeafWithEdge(int32_t ti, int32_t e0, int32_t e1) const {
  while (!m_triangles[static_cast<std::size_t>(ti)].IsLeaf()) {
    const TriangleNode& t = m_triangles[static_cast<std::size_t>(ti)];
    if (t.C0 != -1 && m_triangles[static_cast<std::size_t>(t.C0)].HasEdge(e0, e1)) {
      ti = t.C0;
    } else if (t.C1 != -1 && m_triangles[static_cast<std::size_t>(t.C1)].HasEdge(e0, e1)) {
      ti = t.C1;
    } else if (t.C2 != -1 && m_triangles[static_cast<std::size_t>(t.C2)].HasEdge(e0, e1)) {
      ti = t.C2;
    } else {
      throw std::runtime_error("This should never happen");
    }
  }
  return ti;
}

bool DelaunayCalculator::LegalEdge(int32_t k, int32_t l, int32_t i, int32_t j) const {
  if (l < 0) {
    return true;
  }
  const std::vector<glm::vec2>& verts = *m_verts;
  if (i < 0) {
    return Geom::ToTheLeft(verts[static_cast<std::size_t>(l)], verts[static_cast<std::size_t>(k)],
                           verts[static_cast<std::size_t>(j)]);
  }
  if (j < 0) {
    // The flip would make the triangle (k, i, l); keep the edge unless that triangle
    // turns strictly counter-clockwise. (Flipping also when l lies on the line through k
    // and i, as "not to the left" alone would, makes a flat triangle that swallows the
    // middle one of three points in a row on the hull.)
    return Orientation(verts[static_cast<std::size_t>(k)], verts[static_cast<std::size_t>(i)],
                       verts[static_cast<std::size_t>(l)]) <= 0;
  }
  return !Geom::InsideCircumcircle(verts[static_cast<std::size_t>(l)], verts[static_cast<std::size_t>(k)],
                                   verts[static_cast<std::size_t>(i)], verts[static_cast<std::size_t>(j)]);
}

void DelaunayCalculator::LegalizeEdge(int32_t ti0, int32_t ti1, int32_t pi, int32_t li0, int32_t li1) {
  // The textbook recursion, unrolled: a step's two follow-up steps are pushed second
  // first, so the first one and everything it leads to runs before the second, exactly
  // as the recursive calls would.
  m_legalizeStack.clear();
  m_legalizeStack.push_back({ti0, ti1, pi, li0, li1});
  while (!m_legalizeStack.empty()) {
    const LegalizeStep step = m_legalizeStack.back();
    m_legalizeStack.pop_back();

    const int32_t leaf = LeafWithEdge(step.ti1, step.li0, step.li1);
    const TriangleNode t0 = m_triangles[static_cast<std::size_t>(step.ti0)];
    const TriangleNode t1 = m_triangles[static_cast<std::size_t>(leaf)];
    const int32_t qi = t1.OtherPoint(step.li0, step.li1);

    if (LegalEdge(step.pi, qi, step.li0, step.li1)) {
      continue;
    }
    if (--m_flipBudget < 0) {
      throw std::runtime_error("Edge flips did not converge");
    }

    const auto k = static_cast<int32_t>(m_triangles.size());
    TriangleNode n0(step.pi, step.li0, qi);
    n0.A0 = t1.Opposite(step.li1);
    n0.A1 = k + 1;
    n0.A2 = t0.Opposite(step.li1);
    TriangleNode n1(step.pi, qi, step.li1);
    n1.A0 = t1.Opposite(step.li0);
    n1.A1 = t0.Opposite(step.li0);
    n1.A2 = k;
    m_triangles.push_back(n0);
    m_triangles.push_back(n1);

    TriangleNode& flipped0 = m_triangles[static_cast<std::size_t>(step.ti0)];
    flipped0.C0 = k;
    flipped0.C1 = k + 1;
    TriangleNode& flipped1 = m_triangles[static_cast<std::size_t>(leaf)];
    flipped1.C0 = k;
    flipped1.C1 = k + 1;

    if (n1.A0 != -1) {
      m_legalizeStack.push_back({k + 1, n1.A0, step.pi, qi, step.li1});
    }
    if (n0.A0 != -1) {
      m_legalizeStack.push_back({k, n0.A0, step.pi, step.li0, qi});
    }
  }
}

void DelaunayCalculator::GenerateResult(DelaunayTriangulation& result) const {
  result.Clear();
  result.Vertices().assign(m_verts->begin(), m_verts->end());
  std::vector<int32_t>& triangles = result.Triangles();
  const std::vector<glm::vec2>& verts = *m_verts;
  for (std::size_t i = 1; i < m_triangles.size(); ++i) {
    const TriangleNode& t = m_triangles[i];
    // With exact side tests and points on edges split in four, every inner leaf turns
    // counter-clockwise; the test stays as a guard, since a flat triangle would have no
    // circumcentre and no Voronoi vertex.
    if (t.IsLeaf() && t.IsInner() &&
        Orientation(verts[static_cast<std::size_t>(t.P0)], verts[static_cast<std::size_t>(t.P1)],
                    verts[static_cast<std::size_t>(t.P2)]) > 0) {
      triangles.push_back(t.P0);
      triangles.push_back(t.P1);
      triangles.push_back(t.P2);
    }
  }
}

}  // namespace game
