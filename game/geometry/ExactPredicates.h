#pragma once
// ExactPredicates: the two signs every decision of the shatter geometry rests on, the
// orientation of three points and the in-circle test of four, answered exactly for any
// float input (tiny, huge or nearly degenerate alike).
//
// How it works: the determinant is first evaluated in double with a bound on its
// rounding error; only when the value lies within that bound is it evaluated again
// exactly, as a sum of products of the float coordinates (a product of two floats is
// exact in double, and the products of those are split exactly with fused multiply-add),
// added up without loss. Every float, subnormal or close to the float maximum, stays
// well inside double's range in these sums, so nothing overflows or underflows.
//
// Contract: pure functions, no state; the answer is -1, 0 or +1 and never depends on
// rounding.

#include <glm/vec2.hpp>

namespace game {

class ExactPredicates {
 public:
  ExactPredicates() = delete;

  // Sign of (b - a) x (c - a): +1 when a, b, c turn counter-clockwise, 0 when they lie on
  // one line, -1 when they turn clockwise.
  // Inline: point location in the triangulation spends most of its time here, and the
  // double evaluation decides nearly every call.
  static int Orientation(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
    const double acx = static_cast<double>(a.x) - c.x;
    const double bcx = static_cast<double>(b.x) - c.x;
    const double acy = static_cast<double>(a.y) - c.y;
    const double bcy = static_cast<double>(b.y) - c.y;
    const double left = acx * bcy;
    const double right = acy * bcx;
    const double det = left - right;
    // The rounding error bound of this evaluation, (3 + 16 eps) eps times the terms.
    const double bound = 3.3306690738754716e-16 * ((left < 0 ? -left : left) + (right < 0 ? -right : right));
    if (det > bound) {
      return 1;
    }
    if (-det > bound) {
      return -1;
    }
    return ExactOrientation(a, b, c);
  }

  // For a counter-clockwise triangle a, b, c: +1 when d lies strictly inside its
  // circumcircle, 0 on it, -1 outside (the signs turn over for a clockwise triangle).
  static int InCircle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d);

 private:
  // The sign of the orientation determinant summed without rounding.
  static int ExactOrientation(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c);
};

}  // namespace game
