#include "engine/physics/Rigidbody.h"

namespace engine {

void Rigidbody::SetMass(float mass) { m_Mass = mass < 1e-7f ? 1e-7f : mass; }

void Rigidbody::SetIsKinematic(bool kinematic) {
  if (m_IsKinematic == kinematic) return;
  m_IsKinematic = kinematic;
  if (!kinematic) WakeUp();
}

void Rigidbody::SetVelocity(glm::vec3 v) {
  m_Velocity = v;
  WakeUp();
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
  m_AngularVelocity = w;
  WakeUp();
}

void Rigidbody::AddForce(glm::vec3 v, ForceMode mode) {
  if (m_IsKinematic) return;  // a kinematic body is moved by its transform only
  switch (mode) {
    case ForceMode::Force: m_PendingAcceleration += v / m_Mass; break;
    case ForceMode::Acceleration: m_PendingAcceleration += v; break;
    case ForceMode::Impulse: m_Velocity += v / m_Mass; break;
    case ForceMode::VelocityChange: m_Velocity += v; break;
  }
  WakeUp();
}

void Rigidbody::Sleep() {
  m_SleepRequest = SleepRequest::Sleep;
  m_IsSleeping = true;
  m_Velocity = m_AngularVelocity = glm::vec3(0.f);
}

void Rigidbody::WakeUp() {
  m_SleepRequest = SleepRequest::Wake;
  m_IsSleeping = false;
}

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

void Rigidbody::SetSimulatedState(glm::vec3 v, glm::vec3 w, bool sleeping) {
  m_Velocity = v;
  m_AngularVelocity = w;
  m_IsSleeping = sleeping;
}

}  // namespace engine
