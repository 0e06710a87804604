#pragma once
// The running character, the one object the user steers down the corridor;
// reached everywhere through Player::Instance().
//
// The root (m_Transform, moved only by its rigid body m_Rigidbody, colliders
// tagged "Player") keeps its orientation while running; the model holder
// (m_ModelTransform, a child of the root) turns towards the running direction
// and carries the visible model instance (m_CurrentModel). A separate marker,
// the goal camera point, follows the root at the offset it had at start and
// never turns.
//
// Driven by UpdateManager: the frame pass reads input (touch 0's delta in
// reference pixels per reference frame, plus the desktop steering keys), polls the animation lock and places
// the goal camera point; the fixed-step pass moves the body by state (Run:
// follow the wanted velocity; InCorrect: brake and stand up; Goal: turn to
// face world −z). Nothing happens before the start tap (m_IsPlayable). It
// must be registered for the frame and the fixed-step passes.
//
// Reactions: the channel events (walls, decision trigger, diamonds, goal, start
// tap) are subscribed at start and removed at destruction; see the handlers.
// Tuning values are read from PlayerData at every use, so live changes apply
// at once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/Skeleton.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/CharacterDrawer.h"
#include "engine/render/Material.h"
#include "game/data/GameSettings.h"
#include "game/data/PlayerData.h"
#include "game/data/SoundTable.h"
#include "game/frame/DebugViewAttribute.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"
#include "game/frame/UpdatableSingletonComponent.h"
#include "game/player/PlayerAnimation.h"

namespace game {

class Player final : public UpdatableSingletonComponent<Player>, public IDebugView {
 public:
  ENGINE_COMPONENT(Player)
  void CollectDebugView(DebugViewAttribute& view) const override;  // the fields marked for the debug view

  enum class PlayerState : int32_t { Init = 0, Run = 1, InCorrect = 2, Goal = 3, Stop = 4 };

  static constexpr float DEFFAULT_ACCELERATION_RATE = 1.0f;
  // Steering reads touch 0's horizontal movement in reference pixels per
  // reference frame: the screen's pixels scaled to a screen REFERENCE_WIDTH
  // wide, per REFERENCE_FRAME_TIME seconds. So a swipe across the same share
  // of any screen in the same time steers the same at any frame rate.
  static constexpr float REFERENCE_WIDTH = 540.f;
  static constexpr float REFERENCE_FRAME_TIME = 1.f / 30.f;
  // Horizontal delta, in reference pixels per reference frame, that a held
  // steering key adds to touch 0's delta: about a brisk swipe (540 px in
  // 0.75 s), enough for full side speed with the shipped tuning.
  static constexpr float DEFAULT_KEY_STEER_DELTA = 24.f;

  // --- authoring (the references are not owned) ---
  void SetTuning(PlayerData* playerData, SoundTable* soundTable);
  void SetChannels(PlayerEvents* player, SceneEvents* scene, StageEvents* stage, UIEvents* ui);
  void SetBody(engine::PhysicsBody* body, engine::Transform* root);
  void SetModel(engine::Transform* modelHolder, PlayerAnimation* animation, engine::Animator* animator,
                engine::SceneObject* currentModel, engine::CharacterDrawer* modelRenderer);
  void SetGoalCameraPoint(engine::Transform* point) { m_GoalCameraPoint.Reset(point); }
  void SetAudioSource(engine::SoundEmitter* source) { m_AudioSource.Reset(source); }
  void SetGoalDanceRotateSpeed(float radiansPerSecond) { m_GoalDanceRotateSpeed = radiansPerSecond; }
  void SetKeySteerDelta(float pixelsPerFrame) { m_KeySteerDelta = pixelsPerFrame; }
  // The knock-back: brake is the gain that stops the knocked-back body (0:
  // the running gain, PlayerData's Acceleration); runSeconds the least time
  // of running, at the speed after a wrong wall, from standing up to the
  // panels again. The knock-back speed is the tuned impulse or, when that is
  // too short for it, the speed that carries the runner far enough back.
  void SetKnockBack(float brake, float runSeconds) {
    m_KnockBackBrake = brake;
    m_StandUpRunTime = runSeconds;
  }
  // The backward speed a wrong wall gives the runner now.
  float KnockBackSpeed() const;
  // The player's steering sensitivity scales the finger's (and the keys') movement.
  void SetGameSettings(GameSettings* settings) { m_GameSettings.Reset(settings); }

  // --- properties ---
  engine::Transform* Transform() const { return m_Transform.Get(); }
  void SetTransform(engine::Transform* t) { m_Transform.Reset(t); }
  engine::Animator* Animator() const { return m_Animator.Get(); }
  void SetAnimator(engine::Animator* a) { m_Animator.Reset(a); }
  engine::SceneObject* CurrentModel() const { return m_CurrentModel.Get(); }
  void SetCurrentModel(engine::SceneObject* m) { m_CurrentModel.Reset(m); }
  float CurrentMoveSpeed() const { return m_CurrentMoveSpeed; }
  void SetCurrentMoveSpeed(float v) { m_CurrentMoveSpeed = v; }
  engine::Transform* GoalCameraPoint() const { return m_GoalCameraPoint.Get(); }

  // Read-outs for the debug view and tests.
  PlayerState State() const { return m_PlayerState; }
  bool IsPlayable() const { return m_IsPlayable; }
  float AccelerationRate() const { return m_AccelerationRate; }
  glm::vec3 CurrentVelocity() const { return m_CurrentVelocity; }
  glm::vec2 CurrentTouchPositionDelta() const { return m_CurrentTouchPositionDelta; }
  engine::CharacterDrawer* ModelRenderer() const { return m_ModelRenderer.Get(); }
  PlayerAnimation* Animation() const { return m_PlayerAnimation.Get(); }

  // --- update operations ---
  void OnBehaviourStart() override;
  void OnBehaviourDestory() override;
  void BehaviourUpdate() override;
  void BehaviourFixedUpdate() override;
  void BehaviourLateUpdate() override {}

  // Exchanges the model instance under the model holder (debug menu's skin
  // button): the new instance continues the animation the old one was in;
  // parts named in deleteItems are stripped from it (a name it lacks is
  // skipped with a warning).
  void ChangeSkin(const engine::ObjectTemplate& model, std::shared_ptr<const engine::Skeleton> avatar,
                  const std::vector<std::string>& deleteItems);
  // Colours the current model (its own copy of mat).
  void ChangeColor(const std::shared_ptr<engine::Material>& mat);

 private:
  void InputUpdate();
  void PlayerMoveUpdate();
  void PlayerForwardMoveUpdate();
  void PlayerSideMoveUpdate();
  void InCorrectUpdate();
  void GoalUpdate();

  void OnGamePlayStart();
  void OnCollideCorrectWall();
  void OnCollideInCorrectWall();
  void OnAnswerDecision();
  void Callback_Parkour();
  void OnGoal();
  void Callback_GoalAnimation();
  void OnGetDiamond();
  void PlaySE(SoundType type);
  void Subscriptions(bool subscribe);

  engine::Ref<PlayerData> m_PlayerData;
  engine::Ref<PlayerEvents> m_PlayerEvents;
  engine::Ref<SceneEvents> m_SceneEvents;
  engine::Ref<StageEvents> m_StageEvents;
  engine::Ref<UIEvents> m_UIEvents;
  engine::Ref<SoundTable> m_SoundTable;
  engine::Ref<engine::PhysicsBody> m_Rigidbody;
  engine::Ref<engine::Transform> m_Transform;
  engine::Ref<PlayerAnimation> m_PlayerAnimation;
  engine::Ref<engine::Transform> m_ModelTransform;
  PlayerState m_PlayerState = PlayerState::Run;
  engine::Ref<engine::Animator> m_Animator;
  engine::Ref<engine::SceneObject> m_CurrentModel;
  float m_GoalDanceRotateSpeed = 50.f;
  engine::Ref<engine::CharacterDrawer> m_ModelRenderer;
  engine::Ref<engine::Transform> m_GoalCameraPoint;
  engine::Ref<engine::SoundEmitter> m_AudioSource;
  float m_CurrentForwardMoveSpeed = 0.f;  // part of the design; only the debug view reads it
  glm::vec3 m_CurrentVelocity{0.f};
  glm::vec3 m_CurrentDirection{0.f};
  glm::vec2 m_CurrentTouchPositionDelta{0.f};
  bool m_IsPlayable = false;
  float m_AccelerationRate = DEFFAULT_ACCELERATION_RATE;
  float m_CurrentMoveSpeed = 0.f;
  glm::vec3 m_GoalCameraPointDifference{0.f};
  float m_KeySteerDelta = DEFAULT_KEY_STEER_DELTA;
  float m_KnockBackBrake = 0.f;
  float m_StandUpRunTime = 0.f;
  engine::Ref<GameSettings> m_GameSettings;
};

}  // namespace game
