#include "game/geometry/ExactPredicates.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace game {

namespace {

// Unit roundoff of double.
constexpr double EPSILON = 1.1102230246251565e-16;
// Relative error bound of the plain double evaluation of the in-circle determinant about
// one of its points (the orientation's is in the header).
constexpr double IN_CIRCLE_BOUND = (10.0 + 96.0 * EPSILON) * EPSILON;

// Sign of the exact sum of `count` doubles. The running sum is kept as a list of
// non-overlapping parts in increasing magnitude (each new term is added part by part with
// an error-free addition), so the largest non-zero part has the sign of the whole.
template <std::size_t N>
int SignOfSum(const std::array<double, N>& terms, std::size_t count) {
  std::array<double, N + 1> parts{};
  std::size_t partCount = 0;
  for (std::size_t t = 0; t < count; ++t) {
    double q = terms[t];
    std::size_t kept = 0;
    for (std::size_t i = 0; i < partCount; ++i) {
      const double sum = q + parts[i];
      const double bv = sum - q;
      const double av = sum - bv;
      const double error = (q - av) + (parts[i] - bv);
      q = sum;
      if (error != 0.0) {
        parts[kept++] = error;
      }
    }
    parts[kept++] = q;
    partCount = kept;
  }
  for (std::size_t i = partCount; i-- > 0;) {
    if (parts[i] > 0.0) {
      return 1;
    }
    if (parts[i] < 0.0) {
      return -1;
    }
  }
  return 0;
}

int Sign(double v) { return (v > 0.0) - (v < 0.0); }

// Products of two floats, exact in double.
double P(float a, float b) { return static_cast<double>(a) * static_cast<double>(b); }

// The exact product of two doubles as a rounded part and its error.
void ExactProduct(double a, double b, double& high, double& low) {
  high = a * b;
  low = std::fma(a, b, -high);
}

// Adds the exact terms of s * l_p * (q x r), with l_p = px² + py² and q x r the cross
// product of two points, to `terms`.
void AddLiftedCross(const glm::vec2& p, const glm::vec2& q, const glm::vec2& r, double s, std::array<double, 96>& terms,
                    std::size_t& count) {
  const double lift[2] = {P(p.x, p.x), P(p.y, p.y)};
  const double cross[2] = {P(q.x, r.y), -P(q.y, r.x)};
  for (double l : lift) {
    for (double c : cross) {
      double high = 0.0;
      double low = 0.0;
      ExactProduct(l, c, high, low);
      terms[count++] = s * high;
      terms[count++] = s * low;
    }
  }
}

int ExactInCircle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d) {
  // The determinant of the rows (x, y, x² + y², 1) of a, b, c, d, expanded along its
  // column of ones into four 3 x 3 minors, each expanded along its lifted column.
  std::array<double, 96> terms{};
  std::size_t count = 0;
  // Minor of the rows (p, q, r) in that order: l_p (q x r) - l_q (p x r) + l_r (p x q).
  const auto addMinor = [&](const glm::vec2& p, const glm::vec2& q, const glm::vec2& r, double s) {
    AddLiftedCross(p, q, r, s, terms, count);
    AddLiftedCross(q, p, r, -s, terms, count);
    AddLiftedCross(r, p, q, s, terms, count);
  };
  addMinor(b, c, d, -1.0);
  addMinor(a, c, d, 1.0);
  addMinor(a, b, d, -1.0);
  addMinor(a, b, c, 1.0);
  return SignOfSum(terms, count);
}

}  // namespace

int ExactPredicates::ExactOrientation(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c) {
  // (b - a) x (c - a) = a x b + b x c + c x a, six exact products.
  const std::array<double, 6> terms{P(a.x, b.y), -P(a.y, b.x), P(b.x, c.y), -P(b.y, c.x), P(c.x, a.y), -P(c.y, a.x)};
  return SignOfSum(terms, terms.size());
}

int ExactPredicates::InCircle(const glm::vec2& a, const glm::vec2& b, const glm::vec2& c, const glm::vec2& d) {
  const double adx = static_cast<double>(a.x) - d.x;
  const double bdx = static_cast<double>(b.x) - d.x;
  const double cdx = static_cast<double>(c.x) - d.x;
  const double ady = static_cast<double>(a.y) - d.y;
  const double bdy = static_cast<double>(b.y) - d.y;
  const double cdy = static_cast<double>(c.y) - d.y;

  const double bdxcdy = bdx * cdy;
  const double cdxbdy = cdx * bdy;
  const double alift = adx * adx + ady * ady;
  const double cdxady = cdx * ady;
  const double adxcdy = adx * cdy;
  const double blift = bdx * bdx + bdy * bdy;
  const double adxbdy = adx * bdy;
  const double bdxady = bdx * ady;
  const double clift = cdx * cdx + cdy * cdy;

  const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
  const double bound = IN_CIRCLE_BOUND * permanent;
  if (det > bound || -det > bound) {
    return Sign(det);
  }
  return ExactInCircle(a, b, c, d);
}

}  // namespace game
