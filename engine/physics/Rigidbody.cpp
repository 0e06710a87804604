/*
 * Holds a body's motion state between physics steps. Game calls change the velocities at once or
 * gather an acceleration, and the take methods hand that acceleration and the sleep request over
 * once and clear them. Calls that change motion also leave a wake request, which replaces an
 * earlier sleep request.
 */
#include "engine/physics/Rigidbody.h"

namespace engine {

// The floor keeps the divisor in ApplyForce and ApplyImpulse above zero.
void Rigidbody::SetMass(float mass) { m_Mass = mass < 1e-7f ? 1e-7f : mass; }

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (m_IsKinematic == kinematic) return;
  m_IsKinematic = kinematic;
  if (!kinematic) Wake();
}

void Rigidbody::SetVelocity(glm::vec3 v) {
  m_Velocity = v;
  Wake();
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
  m_AngularVelocity = w;
  Wake();
}

// A kinematic body is moved by its transform only.
void Rigidbody::ApplyForce(glm::vec3 force) {
  if (m_IsKinematic) return;
  m_PendingAcceleration += force / m_Mass;
  Wake();
}

void Rigidbody::ApplyAcceleration(glm::vec3 acceleration) {
  if (m_IsKinematic) return;
  m_PendingAcceleration += acceleration;
  Wake();
}

void Rigidbody::ApplyImpulse(glm::vec3 impulse) {
  if (m_IsKinematic) return;
  m_Velocity += impulse / m_Mass;
  Wake();
}

void Rigidbody::ChangeVelocity(glm::vec3 change) {
  if (m_IsKinematic) return;
  m_Velocity += change;
  Wake();
}

void Rigidbody::Sleep() {
  m_SleepRequest = SleepRequest::Sleep;
  m_IsSleeping = true;
  m_Velocity = m_AngularVelocity = glm::vec3(0.f);
}

void Rigidbody::Wake() {
  m_SleepRequest = SleepRequest::Wake;
  m_IsSleeping = false;
}

// Emptying the sum makes a force act once: 10 units/s² with h = 0.02 gives 0.2, and the next call
// gives 0.
glm::vec3 Rigidbody::TakePendingAcceleration(float h) {
  glm::vec3 dv = m_PendingAcceleration * h;
  m_PendingAcceleration = glm::vec3(0.f);
  return dv;
}

Rigidbody::SleepRequest Rigidbody::TakeSleepRequest() {
  SleepRequest r = m_SleepRequest;
  m_SleepRequest = SleepRequest::None;
  return r;
}

// Writes the fields directly, because the setters would leave a wake request.
void Rigidbody::SetSimulatedState(glm::vec3 v, glm::vec3 w, bool sleeping) {
  m_Velocity = v;
  m_AngularVelocity = w;
  m_IsSleeping = sleeping;
}

}  // namespace engine
