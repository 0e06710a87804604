/*
 * Maps layer numbers to names through one shared table of 32 strings, which lookups scan from 0
 * upwards, so the lowest number wins if a name was defined twice.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> n = [] {
    std::array<std::string, 32> a;
    a[0] = "Default";
    a[1] = "TransparentFX";
    a[2] = "Ignore Raycast";
    a[4] = "Water";
    a[5] = "UI";
    return a;
  }();
  return n;
}
}  // namespace

bool Layers::Define(int32_t index, const std::string& name) {
  if (index < 0 || index > 31) return false;
  Names()[static_cast<size_t>(index)] = name;
  return true;
}
int32_t Layers::LayerIndex(const std::string& name) {
  // Undefined slots hold empty strings, so without this test an empty name would match the first
  // of them.
  if (name.empty()) return -1;
  auto& n = Names();
  for (int32_t i = 0; i < 32; ++i)
    if (n[static_cast<size_t>(i)] == name) return i;
  return -1;
}
std::string Layers::LayerName(int32_t index) {
  if (index < 0 || index > 31) return {};
  return Names()[static_cast<size_t>(index)];
}
uint32_t Layers::Mask(const std::string& name) {
  int32_t l = LayerIndex(name);
  // The unsigned 1 keeps the shift valid for layer 31; "Water" in slot 4 gives 16.
  return l < 0 ? 0u : (1u << l);
}
}  // namespace engine
