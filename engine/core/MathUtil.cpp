/*
 * Provides rotation, stepping and interpolation helpers as free functions without shared state.
 * The direction helpers treat near-zero lengths and parallel or opposite vectors separately, since
 * normalising a zero vector or cross product would yield NaN. TurnToward handles direction and
 * length apart and uses both StepToward overloads.
 */
#include "engine/core/MathUtil.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

glm::quat RotationFacing(glm::vec3 forward, glm::vec3 up) {
  float len = glm::length(forward);
  // Written as a negated test so that a NaN length also gives the identity.
  if (!(len > 1e-12f)) return glm::quat(1.f, 0.f, 0.f, 0.f);
  glm::vec3 z = forward / len;
  glm::vec3 x = glm::cross(up, z);
  if (glm::dot(x, x) < 1e-12f) {
    // Looking straight along up: any right axis will do; keep it stable.
    x = glm::cross(glm::vec3(0.f, 0.f, 1.f), z);
    // Reached when up and forward both lie along z, where the fallback cross product vanishes too.
    if (glm::dot(x, x) < 1e-12f) x = glm::vec3(1.f, 0.f, 0.f);
  }
  x = glm::normalize(x);
  glm::vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

float StepToward(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

glm::vec3 StepToward(glm::vec3 current, glm::vec3 target, float maxDistanceDelta) {
  glm::vec3 d = target - current;
  float dist = glm::length(d);
  // The zero test matters when maxDistanceDelta is negative: equal points would otherwise divide
  // by zero.
  if (dist <= maxDistanceDelta || dist == 0.f) return target;
  return current + d / dist * maxDistanceDelta;
}

glm::vec3 TurnToward(glm::vec3 current, glm::vec3 target, float maxRadiansDelta, float maxMagnitudeDelta) {
  float lenA = glm::length(current);
  float lenB = glm::length(target);
  // A near-zero vector has no usable direction to turn, so the step is made in a straight line.
  if (lenA < 1e-6f || lenB < 1e-6f) return StepToward(current, target, maxMagnitudeDelta);
  glm::vec3 a = current / lenA;
  glm::vec3 b = target / lenB;
  // Rounding can push the dot product of unit vectors just past 1, where acos returns NaN.
  float cosAngle = glm::clamp(glm::dot(a, b), -1.f, 1.f);
  float angle = std::acos(cosAngle);
  glm::vec3 dir;
  if (angle <= maxRadiansDelta || angle < 1e-7f) {
    dir = b;
  } else {
    glm::vec3 axis = glm::cross(a, b);
    if (glm::dot(axis, axis) < 1e-12f) {
      // Opposite directions: turn about the world's up axis (its part square
      // to a), so a level direction turns round instead of flipping over;
      // straight up or down turns about x.
      const glm::vec3 up(0.f, 1.f, 0.f);
      axis = up - a * glm::dot(a, up);
      if (glm::dot(axis, axis) < 1e-12f) axis = glm::vec3(1.f, 0.f, 0.f);
    }
    dir = glm::angleAxis(maxRadiansDelta, glm::normalize(axis)) * a;
  }
  // Turning (2,0,0) towards (0,0,4) with maxMagnitudeDelta 0.5 gives length 2.5, however far the
  // direction has turned.
  return dir * StepToward(lenA, lenB, maxMagnitudeDelta);
}

float Clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * Clamp01(t); }

glm::quat EulerDegrees(glm::vec3 d) {
  glm::vec3 r = glm::radians(d);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

glm::vec3 ToEulerDegrees(glm::quat q) {
  // Inverse of qy * qx * qz: read the rotation matrix.
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // m[col][row]
  float sx = -m[2][1];
  sx = glm::clamp(sx, -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  // Near a pitch of 90 degrees either way, y and z turn about the same axis and cannot be told
  // apart, so z is set to 0 and y carries the whole turn.
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.f;
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    // fmod keeps the sign, so -90 stays -90 here and becomes 270 on the next line.
    deg[i] = std::fmod(deg[i], 360.f);
    if (deg[i] < 0.f) deg[i] += 360.f;
  }
  return deg;
}

}  // namespace engine
