#pragma once
// A rigid body: makes the first enabled collider of its object move under the
// PhysicsWorld's simulation. The body's state (velocities, flags, pending
// forces) lives here, so it can be set before the body joins the world and is
// kept while the collider is disabled. The world reads it before each step and
// writes the result back after it, together with the object's transform; a
// transform the game moves between steps moves the body too.
//
// Forces: AddForce(v, ForceMode::Acceleration) adds v × h to the velocity over
// the coming step (mass-independent); Force divides by the mass first. Impulse
// (divided by mass) and VelocityChange act on Velocity() at once. Velocity()
// right after an Acceleration still reads the old value: it acts in the step.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

enum class ForceMode : int32_t { Force, Acceleration, Impulse, VelocityChange };

enum class CollisionDetectionMode : int32_t { Discrete, Continuous };

// Bit flags for Rigidbody::SetConstraints.
enum RigidbodyConstraints : uint32_t {
  kConstraintsNone = 0,
  kFreezePositionX = 1u << 1,
  kFreezePositionY = 1u << 2,
  kFreezePositionZ = 1u << 3,
  kFreezeRotationX = 1u << 4,
  kFreezeRotationY = 1u << 5,
  kFreezeRotationZ = 1u << 6,
  kFreezePosition = kFreezePositionX | kFreezePositionY | kFreezePositionZ,
  kFreezeRotation = kFreezeRotationX | kFreezeRotationY | kFreezeRotationZ,
};

class Rigidbody final : public Component {
 public:
  ENGINE_COMPONENT(Rigidbody)

  float Mass() const { return m_Mass; }
  void SetMass(float mass);  // clamped to at least 1e-7
  float Drag() const { return m_Drag; }  // velocity *= 1 / (1 + drag × h) per step
  void SetDrag(float drag) { m_Drag = drag < 0.f ? 0.f : drag; }
  float AngularDrag() const { return m_AngularDrag; }
  void SetAngularDrag(float drag) { m_AngularDrag = drag < 0.f ? 0.f : drag; }
  bool UseGravity() const { return m_UseGravity; }
  void SetUseGravity(bool use) { m_UseGravity = use; }
  // A kinematic body follows its transform and pushes dynamic ones; switching
  // is allowed while it is in the world.
  bool IsKinematic() const { return m_IsKinematic; }
  void SetIsKinematic(bool kinematic);
  uint32_t Constraints() const { return m_Constraints; }
  void SetConstraints(uint32_t constraints) { m_Constraints = constraints; }
  CollisionDetectionMode GetCollisionDetectionMode() const { return m_CollisionDetection; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode) { m_CollisionDetection = mode; }

  glm::vec3 Velocity() const { return m_Velocity; }
  void SetVelocity(glm::vec3 v);
  glm::vec3 AngularVelocity() const { return m_AngularVelocity; }  // radians per second, world axes
  void SetAngularVelocity(glm::vec3 w);
  void AddForce(glm::vec3 v, ForceMode mode = ForceMode::Force);

  void Sleep();
  void WakeUp();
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
  bool m_UseGravity = true;
  bool m_IsKinematic = false;
  uint32_t m_Constraints = kConstraintsNone;
  CollisionDetectionMode m_CollisionDetection = CollisionDetectionMode::Discrete;
  glm::vec3 m_Velocity{0.f};
  glm::vec3 m_AngularVelocity{0.f};
  glm::vec3 m_PendingAcceleration{0.f};  // units/s², already divided by mass
  SleepRequest m_SleepRequest = SleepRequest::None;
  bool m_IsSleeping = false;
};

}  // namespace engine
