#include "engine/render/MipLevels.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Where a smaller level's texel centre falls on the larger level's axis: the
// two texels it lies between and the weight of the second.
struct Tap {
  int32_t A, B;
  float T;
};

void Taps(int32_t from, int32_t to, std::vector<Tap>& out) {
  out.resize(size_t(to));
  for (int32_t i = 0; i < to; ++i) {
    const float s = (float(i) + 0.5f) * float(from) / float(to) - 0.5f;
    const float f = std::floor(s);
    const int32_t a = int32_t(f);
    out[size_t(i)] = Tap{std::clamp(a, 0, from - 1), std::clamp(a + 1, 0, from - 1), s - f};
  }
}

}  // namespace

void NextMipLevel(const uint8_t* rgba, int32_t width, int32_t height, std::vector<uint8_t>& out) {
  const int32_t w = std::max(1, width / 2), h = std::max(1, height / 2);
  out.resize(size_t(w) * size_t(h) * 4);
  const size_t stride = size_t(width) * 4;
  if (w * 2 == width && h * 2 == height) {
    // Exact halves: the blit's even weights are the mean of each 2x2 block.
    for (int32_t y = 0; y < h; ++y) {
      const uint8_t* r0 = rgba + size_t(y) * 2 * stride;
      const uint8_t* r1 = r0 + stride;
      uint8_t* o = &out[size_t(y) * size_t(w) * 4];
      for (size_t i = 0; i < size_t(w) * 4; ++i) {
        const size_t a = (i / 4) * 8 + i % 4;
        o[i] = uint8_t((unsigned(r0[a]) + r0[a + 4] + r1[a] + r1[a + 4] + 2u) >> 2);
      }
    }
    return;
  }
  std::vector<Tap> xs, ys;
  Taps(width, w, xs);
  Taps(height, h, ys);
  for (int32_t y = 0; y < h; ++y) {
    const Tap& ty = ys[size_t(y)];
    const uint8_t* r0 = rgba + size_t(ty.A) * stride;
    const uint8_t* r1 = rgba + size_t(ty.B) * stride;
    uint8_t* o = &out[size_t(y) * size_t(w) * 4];
    for (int32_t x = 0; x < w; ++x) {
      const Tap& tx = xs[size_t(x)];
      const size_t a = size_t(tx.A) * 4, b = size_t(tx.B) * 4;
      for (size_t c = 0; c < 4; ++c) {
        const float top = float(r0[a + c]) + (float(r0[b + c]) - float(r0[a + c])) * tx.T;
        const float bottom = float(r1[a + c]) + (float(r1[b + c]) - float(r1[a + c])) * tx.T;
        o[size_t(x) * 4 + c] = uint8_t(std::clamp(top + (bottom - top) * ty.T + 0.5f, 0.f, 255.f));
      }
    }
  }
}

}  // namespace engine
