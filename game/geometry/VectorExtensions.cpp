/*
 * Tests floats with std::isfinite; the vector overloads apply that test per component and stop at
 * the first failure.
 */
#include "game/geometry/VectorExtensions.h"

#include <cmath>

namespace game {

bool VectorExtensions::IsReal(float f) { return std::isfinite(f); }

bool VectorExtensions::IsReal(const glm::vec2& v) { return IsReal(v.x) && IsReal(v.y); }

bool VectorExtensions::IsReal(const glm::vec3& v) { return IsReal(v.x) && IsReal(v.y) && IsReal(v.z); }

}  // namespace game
