/*
 * Holds a body's motion state and queues what the game asks of it: velocity changes show at once,
 * forces gather as acceleration, and sleeping or waking leaves a request. The Take methods hand
 * out the queued values and clear them, and SetSimulatedState writes results back.
 */
#include "engine/physics/PhysicsBody.h"

namespace engine {

// The floor also catches zero and negative masses, since ApplyForce and ApplyImpulse divide by
// m_Mass.
void PhysicsBody::SetMass(float mass) { m_Mass = mass < 1e-7f ? 1e-7f : mass; }

void PhysicsBody::SetIsKinematic(bool kinematic) {
  if (m_IsKinematic == kinematic) return;
  m_IsKinematic = kinematic;
  if (!kinematic) Wake();
}

void PhysicsBody::SetVelocity(glm::vec3 v) {
  m_Velocity = v;
  Wake();
}

void PhysicsBody::SetAngularVelocity(glm::vec3 w) {
  m_AngularVelocity = w;
  Wake();
}

// A kinematic body is moved by its transform only.
void PhysicsBody::ApplyForce(glm::vec3 force) {
  if (m_IsKinematic) return;
  m_PendingAcceleration += force / m_Mass;
  Wake();
}

void PhysicsBody::ApplyAcceleration(glm::vec3 acceleration) {
  if (m_IsKinematic) return;
  m_PendingAcceleration += acceleration;
  Wake();
}

void PhysicsBody::ApplyImpulse(glm::vec3 impulse) {
  if (m_IsKinematic) return;
  m_Velocity += impulse / m_Mass;
  Wake();
}

void PhysicsBody::ChangeVelocity(glm::vec3 change) {
  if (m_IsKinematic) return;
  m_Velocity += change;
  Wake();
}

void PhysicsBody::Sleep() {
  // The last request wins: a SetVelocity after this replaces it with Wake.
  m_SleepRequest = SleepRequest::Sleep;
  m_IsSleeping = true;
  m_Velocity = m_AngularVelocity = glm::vec3(0.f);
}

void PhysicsBody::Wake() {
  m_SleepRequest = SleepRequest::Wake;
  m_IsSleeping = false;
}

// A force of 10 on mass 2 queues 5, which for h = 0.02 returns 0.1. Clearing makes each force
// count once.
glm::vec3 PhysicsBody::TakePendingAcceleration(float h) {
  glm::vec3 dv = m_PendingAcceleration * h;
  m_PendingAcceleration = glm::vec3(0.f);
  return dv;
}

PhysicsBody::SleepRequest PhysicsBody::TakeSleepRequest() {
  SleepRequest r = m_SleepRequest;
  m_SleepRequest = SleepRequest::None;
  return r;
}

void PhysicsBody::SetSimulatedState(glm::vec3 v, glm::vec3 w, bool sleeping) {
  // Fields are written directly because the setters would call Wake and queue a request.
  m_Velocity = v;
  m_AngularVelocity = w;
  m_IsSleeping = sleeping;
}

}  // namespace engine
