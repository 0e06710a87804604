#include "engine/core/Random.h"

namespace engine {
namespace {
// xoshiro128** seeded through splitmix32: small, fast and portable.
struct State {
  uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x8AED2A6Bu};
};
State& St() {
  static State st;
  return st;
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::Seed(uint32_t seed) {
  uint32_t z = seed;
  for (auto& v : St().s) {
    z += 0x9E3779B9u;
    uint32_t t = z;
    t = (t ^ (t >> 16)) * 0x85EBCA6Bu;
    t = (t ^ (t >> 13)) * 0xC2B2AE35u;
    v = t ^ (t >> 16);
    if (v == 0) v = 1;
  }
}

uint32_t Random::NextU32() {
  auto& s = St().s;
  uint32_t result = Rotl(s[1] * 5u, 7) * 9u;
  uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int32_t Random::Between(int32_t minInclusive, int32_t maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift keeps the bias below 2^-32 for the small ranges the game uses.
  uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int32_t>(minInclusive + static_cast<int64_t>(r));
}

float Random::Fraction() {
  // 24 random bits over [0, 2^24]: both ends reachable, as a closed range needs.
  uint32_t r = NextU32() % ((1u << 24) + 1u);
  return static_cast<float>(r) / static_cast<float>(1u << 24);
}

float Random::Between(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * Fraction();
}

}  // namespace engine
