#pragma once
// Layer names to numbers (0 to 31), shared by physics and rendering.
#include <cstdint>
#include <string>

namespace engine {

class Layers {
 public:
  // Gives the name to the layer number; returns false if index is out of 0..31.
  static bool Define(int32_t index, const std::string& name);
  static int32_t LayerIndex(const std::string& name);  // -1 for an unknown name
  static std::string LayerName(int32_t index);         // "" for an undefined layer
  static uint32_t Mask(const std::string& name);       // 0 for an unknown name
};

}  // namespace engine
