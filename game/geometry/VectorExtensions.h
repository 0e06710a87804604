#pragma once
// VectorExtensions: "is this a usable number" checks for floats and glm vectors.
//
// Contract: IsReal is true when every component is neither infinite nor NaN. The
// geometry marks undefined points with NaN, and the triangulation refuses input
// that is not real, so callers use these to tell a defined point from an undefined one.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace game {

class VectorExtensions {
 public:
  VectorExtensions() = delete;

  static bool IsReal(float f);
  static bool IsReal(const glm::vec2& v);
  static bool IsReal(const glm::vec3& v);
};

}  // namespace game
