#pragma once
// A diamond floating along the corridor: it bobs on the game's shared clock
// (all diamonds in step), spins about its own axes, and is picked up when a
// collider tagged "Player" enters its trigger volume: the diamond total grows
// by one (once per diamond, however many of the runner's colliders enter in
// the same step), OnGetDiamond is raised and the object is destroyed at the
// end of the frame. Registered for the frame pass only.
#include <glm/vec3.hpp>

#include "engine/particles/ParticleEffect.h"
#include "game/data/GameProgressData.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/UpdatableBehaviour.h"

namespace game {

class Diamond final : public UpdatableBehaviour {
 public:
  ENGINE_COMPONENT(Diamond)

  void SetReferences(GameProgressData* progress, PlayerEvents* events) {
    m_GameProgressData.Reset(progress);
    m_PlayerEvents.Reset(events);
  }
  void SetFloat(float frequency, float amplitude) {
    m_FloatFrequency = frequency;
    m_FloatAmplitude = amplitude;
  }
  void SetRotationSpeed(glm::vec3 degreesPerSecond) { m_RotationSpeed = degreesPerSecond; }
  void SetPositionOffset(glm::vec3 offset) { m_PositionOffset = offset; }
  // A sparkle left behind where the diamond was picked up (copied, so it
  // outlives the diamond); optional.
  void SetPickUpEffect(const engine::SceneObject* effectTemplate) { m_PickUpEffect.Reset(effectTemplate); }

  bool IsHit() const { return m_IsHit; }
  glm::vec3 FirstPosition() const { return m_FirstPosition; }

  void OnBehaviourStart() override;
  void OnBehaviourDestory() override {}
  void BehaviourUpdate() override;
  void BehaviourFixedUpdate() override {}
  void BehaviourLateUpdate() override {}
  void OnTriggerBegin(engine::Collider& other) override;

 private:
  engine::Ref<GameProgressData> m_GameProgressData;
  engine::Ref<PlayerEvents> m_PlayerEvents;
  float m_FloatFrequency = 1.0f;
  float m_FloatAmplitude = 1.0f;
  glm::vec3 m_RotationSpeed{0.f};
  glm::vec3 m_PositionOffset{0.f};
  glm::vec3 m_FirstPosition{0.f};
  glm::vec3 m_CurrentPosition{0.f};
  bool m_IsHit = false;
  engine::Ref<const engine::SceneObject> m_PickUpEffect;
};

}  // namespace game
