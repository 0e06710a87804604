#pragma once
// The rigid-body world (Bullet underneath), an EngineSystem: add it with
// Engine::AddSystem<PhysicsWorld>(). The main loop calls AfterFixedPass(h) right
// after every fixed pass; one call is one step of length h:
//   1. sync: colliders whose settings, layer, body mode or transform changed are
//      rebuilt or moved; pending forces, drag and velocities go to the bodies
//   2. Bullet steps once (no substeps), with continuous collision detection for
//      bodies that ask for it
//   3. dynamic bodies write their pose to their transforms and their velocities
//      to their PhysicsBody
//   4. contacts are compared with the previous step and the notifications
//      (collision begin/stay/end, trigger begin/stay/end) go to the components
//      of both objects, ordered by the pair of colliders' registration order.
// Handlers may destroy, copy, deactivate or disable objects: every delivery
// re-checks that both objects are still active, not being destroyed and their
// colliders still enabled. A collider that leaves the world sends no ends.
//
// Layers: a 32×32 collision matrix; all layers collide at construction.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Engine.h"

namespace engine {

class Collider;
class PhysicsBody;

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  glm::vec3 Gravity() const { return m_Gravity; }
  void SetGravity(glm::vec3 g);

  void SetLayersPassThrough(int32_t a, int32_t b, bool ignore = true);
  // Throws std::invalid_argument for a layer name that is not defined.
  void SetLayersPassThrough(const std::string& a, const std::string& b, bool ignore = true);
  bool LayersPassThrough(int32_t a, int32_t b) const;

  // One step of h seconds (the main loop's fixed step length).
  void Step(float h);
  void AfterFixedPass(float fixedDeltaTime) override { Step(fixedDeltaTime); }
  // Interpolated bodies: back to the simulated pose before a step, blended
  // between the last two steps' poses for the frame.
  void BeforeFixedPass() override;
  void BeforeFramePass(float blend) override;
  void OnObjectFreed(SceneObject& go) override;

  // Colliders call these from OnEnabled / OnDisabled.
  void Register(Collider& c);
  void Unregister(Collider& c);
  int32_t ColliderCount() const;
  int64_t StepCount() const { return m_StepCount; }

 private:
  struct Impl;
  struct Record;     // one collider's Bullet body
  struct PairState;  // one touching pair of colliders
  // The phases of Step, in order (see the top of this file).
  void SyncScene(float h);
  void Simulate(float h);
  void WriteBackPoses();
  void CompareContacts();
  void Notify();
  // Parts of the sync and write-back phases.
  void SyncRecord(Record& r, float h);
  void PushMotion(Record& r, PhysicsBody& rb, float h);
  void SweepTriggers(Record& r);

  std::unique_ptr<Impl> m_Impl;
  glm::vec3 m_Gravity{0.f, -9.81f, 0.f};
  uint32_t m_LayerMasks[32];
  int64_t m_StepCount = 0;
};

}  // namespace engine
