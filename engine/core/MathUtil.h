#pragma once
// Small vector and rotation helpers the game's movement code relies on.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// The rotation whose forward axis is forward and whose up axis is as close to
// up as possible. A zero forward gives the identity.
glm::quat RotationFacing(glm::vec3 forward, glm::vec3 up = glm::vec3(0.f, 1.f, 0.f));
// Turns current towards target by at most maxRadiansDelta and changes its
// length by at most maxMagnitudeDelta. Opposite directions turn about the
// world's up axis (a level direction stays level).
glm::vec3 TurnToward(glm::vec3 current, glm::vec3 target, float maxRadiansDelta, float maxMagnitudeDelta);
glm::vec3 StepToward(glm::vec3 current, glm::vec3 target, float maxDistanceDelta);
float StepToward(float current, float target, float maxDelta);
float Clamp01(float v);
float Lerp(float a, float b, float t);  // t clamped to [0, 1]
glm::vec3 Lerp(glm::vec3 a, glm::vec3 b, float t);
glm::quat EulerDegrees(glm::vec3 degrees);  // z, then x, then y, as the game's content is authored
glm::vec3 ToEulerDegrees(glm::quat q);      // each in [0, 360)

}  // namespace engine
