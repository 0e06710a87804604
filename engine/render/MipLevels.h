#pragma once
// Mipmap levels of an RGBA picture made on the CPU, as a GPU's linear-filtered
// blit makes them (each texel of the smaller level samples the larger one at
// its centre, bilinearly, clamped at the edges): on a software rasteriser the
// driver's own generation costs milliseconds per picture.
#include <cstdint>
#include <vector>

namespace engine {

// The level below one of width x height RGBA texels: max(1, width / 2) x
// max(1, height / 2) texels into out (resized).
void NextMipLevel(const uint8_t* rgba, int32_t width, int32_t height, std::vector<uint8_t>& out);

}  // namespace engine
