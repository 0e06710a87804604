#pragma once
// The one random source of the game. Seedable, and the same seed gives the same
// numbers on every machine (own distributions, not the standard library's).
#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(uint32_t seed);
  // Uniform integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int32_t Between(int32_t minInclusive, int32_t maxExclusive);
  // Uniform float in the closed range [minInclusive, maxInclusive].
  static float Between(float minInclusive, float maxInclusive);
  // Uniform float in [0, 1].
  static float Fraction();
  static uint32_t NextU32();
};

}  // namespace engine
