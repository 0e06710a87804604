#pragma once
// The two follow cameras. Each keeps its camera at the offset from the runner
// that it had at start, placed in the late pass, after every update of the
// frame; it must be registered for the late pass. PlayerCamera follows height
// and the corridor (world z) exactly and a share of the runner's sideways
// offset (SetSideFollow), eased in so a swerve does not swing the view and
// every panel of a gate stays in sight; PlayerBirdViewCamera follows only
// along the corridor, keeping its height and sideways position.
//
// At the goal both stop following and fly in m_GoalCameraMoveTime seconds of
// game time to the runner's goal camera point, turning to look along world +z
// (the two directions blended linearly, not normalised); then the result
// effect plays. A correct wall plays the correct effect; a wrong wall shakes
// the view briefly (SetHitShake), on top of the follow. Effects play only
// when this camera is the main camera of Cameras at that moment.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Transform.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/render/Camera.h"
#include "game/frame/DebugViewAttribute.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UpdatableBehaviour.h"

namespace game {

enum class CameraState : int32_t { Play = 0, Goal = 1 };

class FollowCameraBase : public UpdatableBehaviour, public IDebugView {
 public:
  FollowCameraBase() { SetAddUpdateList(true); }
  void CollectDebugView(DebugViewAttribute& view) const override;  // the fields marked for the debug view

  void SetChannels(StageEvents* stage, PlayerEvents* player) {
    m_StageEvents.Reset(stage);
    m_PlayerEvents.Reset(player);
  }
  void SetCamera(engine::Camera* camera, engine::Transform* transform) {
    m_Camera.Reset(camera);
    m_Transform.Reset(transform);
  }
  void SetEffects(engine::ParticleEffect* result, engine::ParticleEffect* correct) {
    m_objResultEffect.Reset(result);
    m_CorrectEffect.Reset(correct);
  }
  void SetGoalCameraMoveTime(float seconds) { m_GoalCameraMoveTime = seconds; }
  // share: of the runner's sideways offset followed (1: one to one); seconds:
  // the easing's time constant (0: at once).
  void SetSideFollow(float share, float seconds) {
    m_SideFollow = share;
    m_SideFollowTime = seconds;
  }
  // The marker of the stage's goal; kept for the debug view, not read here.
  void SetGoalCameraPoint(engine::Transform* point) { m_GoalCameraPoint.Reset(point); }

  // A wrong wall shakes the view: amplitude (units) fading to nothing over
  // seconds, at frequency (Hz); amplitude 0 or seconds 0: no shake.
  void SetHitShake(float amplitude, float seconds, float frequency) {
    m_HitShakeAmplitude = amplitude;
    m_HitShakeTime = seconds;
    m_HitShakeFrequency = frequency;
  }
  float SideFollow() const { return m_SideFollow; }
  CameraState State() const { return m_CameraState; }
  glm::vec3 PlayerToCameraDifference() const { return m_PlayerToCameraDifference; }
  engine::Camera* CameraDriven() const { return m_Camera.Get(); }

  void OnBehaviourStart() override;
  void OnBehaviourDestory() override;
  void BehaviourUpdate() override {}
  void BehaviourFixedUpdate() override {}
  void BehaviourLateUpdate() override;

 protected:
  // The camera position for the runner at playerPosition.
  virtual glm::vec3 Follow(glm::vec3 playerPosition) = 0;
  virtual bool StartsAtOwnPosition() const { return false; }

  engine::Ref<StageEvents> m_StageEvents;
  engine::Ref<PlayerEvents> m_PlayerEvents;
  engine::Ref<engine::Camera> m_Camera;
  engine::Ref<engine::Transform> m_Transform;
  engine::Ref<engine::Transform> m_PlayerTransform;
  glm::vec3 m_CurrentPosition{0.f};
  float m_GoalCameraMoveTime = 1.0f;
  glm::vec3 m_PlayerToCameraDifference{0.f};
  float m_SideFollow = 1.f;
  float m_SideFollowTime = 0.f;
  bool m_SideStarted = false;
  float m_HitShakeAmplitude = 0.f;
  float m_HitShakeTime = 0.f;
  float m_HitShakeFrequency = 12.f;
  float m_ShakeLeft = 0.f;  // seconds of shake to go
  CameraState m_CameraState = CameraState::Play;
  engine::Ref<engine::Transform> m_GoalCameraPoint;
  engine::Ref<engine::ParticleEffect> m_objResultEffect;
  engine::Ref<engine::ParticleEffect> m_CorrectEffect;

 private:
  void OnGoal();
  void OnCorrect();
  void OnInCorrect();
  glm::vec3 ShakeOffset();
  engine::Routine GoalCameraCoroutine();
  bool IsMain() const;
};

class PlayerCamera final : public FollowCameraBase {
 public:
  ENGINE_COMPONENT(PlayerCamera)

 protected:
  glm::vec3 Follow(glm::vec3 playerPosition) override;
};

class PlayerBirdViewCamera final : public FollowCameraBase {
 public:
  ENGINE_COMPONENT(PlayerBirdViewCamera)

 protected:
  glm::vec3 Follow(glm::vec3 playerPosition) override;
  bool StartsAtOwnPosition() const override { return true; }
};

}  // namespace game
