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
  static int Orientation(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c);

  // For a counter-clockwise triangle a, b, c: +1 when d lies strictly inside its
  // circumcircle, 0 on it, -1 outside (the signs turn over for a clockwise triangle).
  static int InCircle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d);
};

}  // namespace game
