#pragma once
// A rigid body: makes the first enabled collider of its object move under the
// PhysicsWorld's simulation. The body's state (velocities, flags, pending
// forces) lives here, so it can be set before the body joins the world and is
// kept while the collider is disabled. The world reads it before each step and
// writes the result back after it, together with the object's transform; a
// transform the game moves between steps moves the body too.
//
// Forces: ApplyAcceleration(a) adds a × h to the velocity over the coming step
// (mass-independent); ApplyForce(f) divides by the mass first. ApplyImpulse(j)
// (divided by the mass) and ChangeVelocity(dv) act on Velocity() at once.
// Velocity() right after an acceleration still reads the old value: it acts in
// the step. A kinematic body ignores all four.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

// Bit flags for PhysicsBody::SetLockedAxes: motion along or about a locked world
// axis is taken out by the simulation.
enum AxisLock : uint32_t {
  kLockNone = 0,
  kLockMoveX = 1u << 1,
  kLockMoveY = 1u << 2,
  kLockMoveZ = 1u << 3,
  kLockTurnX = 1u << 4,
  kLockTurnY = 1u << 5,
  kLockTurnZ = 1u << 6,
  kLockMove = kLockMoveX | kLockMoveY | kLockMoveZ,
  kLockTurn = kLockTurnX | kLockTurnY | kLockTurnZ,
};

class PhysicsBody final : public Component {
 public:
  ENGINE_COMPONENT(PhysicsBody)

  float Mass() const { return m_Mass; }
  void SetMass(float mass);              // clamped to at least 1e-7
  float Drag() const { return m_Drag; }  // velocity *= 1 / (1 + drag × h) per step
  void SetDrag(float drag) { m_Drag = drag < 0.f ? 0.f : drag; }
  float AngularDrag() const { return m_AngularDrag; }
  void SetAngularDrag(float drag) { m_AngularDrag = drag < 0.f ? 0.f : drag; }
  bool GravityEnabled() const { return m_GravityEnabled; }
  void SetGravityEnabled(bool use) { m_GravityEnabled = use; }
  // A kinematic body follows its transform and pushes dynamic ones; switching
  // is allowed while it is in the world.
  bool IsKinematic() const { return m_IsKinematic; }
  void SetIsKinematic(bool kinematic);
  uint32_t LockedAxes() const { return m_LockedAxes; }
  void SetLockedAxes(uint32_t locks) { m_LockedAxes = locks; }
  // Continuous detection: a fast body is swept along its step, so it cannot
  // pass through a thin panel or miss a thin trigger.
  bool ContinuousDetection() const { return m_ContinuousDetection; }
  void SetContinuousDetection(bool on) { m_ContinuousDetection = on; }
  // Drawn between its last two steps: from the end of a frame's fixed steps
  // to the next step its object's transform is at the pose blended by the
  // share of a step the frame has run into (so a 50 Hz body moves evenly in
  // 30 or 60 frames a second, and so does a camera that follows it); fixed
  // steps see the simulated pose. A dynamic body only.
  bool Interpolated() const { return m_Interpolated; }
  void SetInterpolated(bool on) { m_Interpolated = on; }

  glm::vec3 Velocity() const { return m_Velocity; }
  void SetVelocity(glm::vec3 v);
  glm::vec3 AngularVelocity() const { return m_AngularVelocity; }  // radians per second, world axes
  void SetAngularVelocity(glm::vec3 w);
  void ApplyForce(glm::vec3 force);
  void ApplyAcceleration(glm::vec3 acceleration);
  void ApplyImpulse(glm::vec3 impulse);
  void ChangeVelocity(glm::vec3 change);

  void Sleep();
  void Wake();
  bool IsSleeping() const { return m_IsSleeping; }

  // --- read and written by PhysicsWorld around each step ---
  // The velocity change still to come from Force/Acceleration in this step.
  glm::vec3 TakePendingAcceleration(float h);
  enum class SleepRequest : int32_t { None, Sleep, Wake };
  SleepRequest TakeSleepRequest();
  void SetSimulatedState(glm::vec3 v, glm::vec3 w, bool sleeping);

 private:
  float m_Mass = 1.f;
  float m_Drag = 0.f;
  float m_AngularDrag = 0.05f;
  bool m_GravityEnabled = true;
  bool m_IsKinematic = false;
  uint32_t m_LockedAxes = kLockNone;
  bool m_ContinuousDetection = false;
  bool m_Interpolated = false;
  glm::vec3 m_Velocity{0.f};
  glm::vec3 m_AngularVelocity{0.f};
  glm::vec3 m_PendingAcceleration{0.f};  // units/s², already divided by mass
  SleepRequest m_SleepRequest = SleepRequest::None;
  bool m_IsSleeping = false;
};

}  // namespace engine
