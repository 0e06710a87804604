/*
 * Turns touch and key input and channel events into the runner's motion, animation and sounds. The
 * frame pass stores a steering delta, and the fixed steps read it to build a wanted velocity that
 * the body is pushed towards. Events switch m_PlayerState, which selects the work of a fixed step:
 * a wrong wall leads to InCorrect, and InCorrectUpdate itself returns to Run once the slide has
 * died down; the goal leads to Goal. The channels have to be set before OnBehaviourStart, where
 * the handlers are hooked up.
 */
#include "game/player/Player.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "game/data/SoundClips.h"
#include "game/frame/EventLog.h"

namespace game {
namespace {
using AnimState = PlayerAnimation::AnimState;
constexpr float ANIM_TRANSITION = 0.1f;
// Below this length the knocked-back body counts as stopped.
constexpr float STAND_UP_SPEED = 0.1f;
// The floor's friction and the fixed steps take a little off the slide.
constexpr float KNOCK_BACK_MARGIN = 1.15f;

void RaiseIfHeard(const ChannelEvent& e) {
  if (e.HasListeners()) e.Invoke();
}
}  // namespace

void Player::SetTuning(PlayerData* playerData, SoundTable* soundTable) {
  m_PlayerData.Reset(playerData);
  m_SoundTable.Reset(soundTable);
}

// OnBehaviourStart subscribes to the channels held at that moment and OnBehaviourDestory
// unsubscribes from those held then, so both must see the same ones.
void Player::SetChannels(PlayerEvents* player, SceneEvents* scene, StageEvents* stage, UIEvents* ui) {
  m_PlayerEvents.Reset(player);
  m_SceneEvents.Reset(scene);
  m_StageEvents.Reset(stage);
  m_UIEvents.Reset(ui);
}

void Player::SetBody(engine::PhysicsBody* body, engine::Transform* root) {
  m_Rigidbody.Reset(body);
  m_Transform.Reset(root);
}

void Player::SetModel(engine::Transform* modelHolder, PlayerAnimation* animation, engine::Animator* animator,
                      engine::SceneObject* currentModel, engine::CharacterDrawer* modelRenderer) {
  m_ModelTransform.Reset(modelHolder);
  m_PlayerAnimation.Reset(animation);
  m_Animator.Reset(animator);
  m_CurrentModel.Reset(currentModel);
  m_ModelRenderer.Reset(modelRenderer);
}

// One list serves both directions, which keeps the removed handlers equal to the added ones. A
// channel that is not set is passed over.
void Player::Subscriptions(bool on) {
  auto hook = [&](ChannelEvent& e, void (Player::*handler)()) {
    const Action cb = Action::Bind(this, handler);
    if (on)
      e.Subscribe(cb);
    else
      e.Unsubscribe(cb);
  };
  if (PlayerEvents* p = m_PlayerEvents.Get()) {
    hook(p->OnCollideCorrectWall, &Player::OnCollideCorrectWall);
    hook(p->OnCollideInCorrectWall, &Player::OnCollideInCorrectWall);
    hook(p->OnCollideAnswerDecisionWall, &Player::OnAnswerDecision);
    hook(p->OnGetDiamond, &Player::OnGetDiamond);
  }
  if (StageEvents* s = m_StageEvents.Get()) hook(s->OnGoal, &Player::OnGoal);
  if (UIEvents* u = m_UIEvents.Get()) hook(u->OnTouchGameStartArea, &Player::OnGamePlayStart);
}

void Player::OnBehaviourStart() {
  if (PlayerAnimation* anim = m_PlayerAnimation.Get()) {
    // An animator already set on the animation is kept; otherwise it gets this one before the
    // first state is requested.
    if (!anim->Animator() && m_Animator) anim->SetAnimator(m_Animator.Get());
    anim->SetAnimation(AnimState::Idle, false, false, ANIM_TRANSITION, Action(), 0.f);
  }
  Subscriptions(true);
  if (m_GoalCameraPoint && m_Transform)
    m_GoalCameraPointDifference = m_GoalCameraPoint->Position() - m_Transform->Position();
}

void Player::OnBehaviourDestory() { Subscriptions(false); }

void Player::BehaviourUpdate() {
  if (!m_IsPlayable) return;
  InputUpdate();
  if (PlayerAnimation* anim = m_PlayerAnimation.Get()) anim->AnimStateComplateCheck();
  // The offset is added in world space, so the marker does not swing round when GoalUpdate turns
  // the root.
  if (m_GoalCameraPoint && m_Transform)
    m_GoalCameraPoint->SetPose(m_Transform->Position() + m_GoalCameraPointDifference, glm::quat(1.f, 0.f, 0.f, 0.f));
}

void Player::InputUpdate() {
  // Starting from zero each frame ends the steering as soon as the finger lifts. All fixed steps
  // until the next frame read the same delta.
  m_CurrentTouchPositionDelta = glm::vec2(0.f);
  if (engine::Input::TouchCount() > 0) {
    // Screen pixels this frame to reference pixels per reference frame.
    const float width = engine::Input::ScreenSize().x;
    const float frame = engine::Time::RealDelta();
    // On a 1080 pixel wide screen at 60 frames per second the factors are 0.5 and 2, so 10 pixels
    // in a frame stay 10. A zero width or frame time leaves its factor at 1 instead of dividing by
    // zero.
    const float toReference =
        (width > 0.f ? REFERENCE_WIDTH / width : 1.f) * (frame > 0.f ? REFERENCE_FRAME_TIME / frame : 1.f);
    m_CurrentTouchPositionDelta = engine::Input::TouchAt(0).Delta * toReference;
  }
  // Desktop steering: a held key adds the delta of a brisk swipe to the same path.
  using engine::Input;
  using engine::Key;
  // The key delta is already in reference units and so skips the conversion above. Opposite keys
  // held together cancel out.
  if (Input::KeyHeld(Key::Left) || Input::KeyHeld(Key::A)) m_CurrentTouchPositionDelta.x -= m_KeySteerDelta;
  if (Input::KeyHeld(Key::Right) || Input::KeyHeld(Key::D)) m_CurrentTouchPositionDelta.x += m_KeySteerDelta;
  if (const GameSettings* settings = m_GameSettings.Get()) m_CurrentTouchPositionDelta.x *= settings->SteeringScale();
}

void Player::BehaviourFixedUpdate() {
  if (!m_IsPlayable) return;
  switch (m_PlayerState) {
    case PlayerState::Run:
      PlayerMoveUpdate();
      break;
    case PlayerState::InCorrect:
      InCorrectUpdate();
      break;
    case PlayerState::Goal:
      GoalUpdate();
      break;
    case PlayerState::Init:
    case PlayerState::Stop:
      break;
  }
}

void Player::PlayerMoveUpdate() {
  PlayerData* data = m_PlayerData.Get();
  engine::PhysicsBody* body = m_Rigidbody.Get();
  if (!data || !body || !m_Transform) return;
  // The two calls below add to this vector, so it has to be cleared first on every step.
  m_CurrentVelocity = glm::vec3(0.f);
  PlayerForwardMoveUpdate();
  PlayerSideMoveUpdate();
  // The push grows with the gap: at gain 10, a wanted speed of 5 and a present speed of 3 give an
  // acceleration of 20, shrinking as the gap closes. The gap covers all three axes, so vertical
  // speed is damped too.
  body->ApplyAcceleration(data->Acceleration() * (m_CurrentVelocity - body->Velocity()));
  const float len = glm::length(m_CurrentVelocity);
  m_CurrentDirection = len > 1e-5f ? m_CurrentVelocity / len : glm::vec3(0.f);
  if (engine::Transform* holder = m_ModelTransform.Get()) {
    const glm::vec3 d =
        engine::TurnToward(holder->Forward(), m_CurrentDirection, data->RotateSpeed() * engine::Time::Delta(), 1.f);
    // A direction of almost no length has no facing to build a rotation from, so the model looks
    // straight ahead instead.
    if (glm::dot(d, d) < 1e-10f)
      holder->SetRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    else
      holder->SetRotation(engine::RotationFacing(d));
  }
}

// Relies on PlayerMoveUpdate having checked the data and the transform, as does the sideways step.
// With a tuned speed of 10 and a rate of 1.2 the runner wants 12.
void Player::PlayerForwardMoveUpdate() {
  m_CurrentMoveSpeed = m_PlayerData->ForwardMoveSpeed() * m_AccelerationRate;
  m_CurrentVelocity += m_Transform->Forward() * m_CurrentMoveSpeed;
}

void Player::PlayerSideMoveUpdate() {
  const float side = m_PlayerData->SideMoveSpeed();
  // The delta is used directly as a speed: with a limit of 8, a delta of 24 gives 8 and -3 stays
  // -3. std::clamp requires the limit not to be negative.
  const float s = std::clamp(m_CurrentTouchPositionDelta.x, -side, side);
  m_CurrentVelocity += m_Transform->Right() * s;
}

void Player::InCorrectUpdate() {
  PlayerData* data = m_PlayerData.Get();
  engine::PhysicsBody* body = m_Rigidbody.Get();
  if (!data || !body) return;
  // KnockBackSpeed picks its brake by the same rule; if the two differed, the slide would not have
  // the length computed there.
  const float brake = m_KnockBackBrake > 0.f ? m_KnockBackBrake : data->Acceleration();
  body->ApplyAcceleration(brake * (glm::vec3(0.f) - body->Velocity()));
  const glm::vec3 v = body->Velocity();
  // The brake weakens with the speed, so the body creeps towards rest without turning round, and a
  // small threshold ends the slide. From 6 at brake 5, without friction, that takes ln(60) / 5,
  // about 0.8 s. The sign test keeps a body that is not moving backwards from standing up.
  if (v.z < 0.f && glm::length(v) <= STAND_UP_SPEED) {
    // Set before the event is raised, so listeners to OnPlayerStandUp already find the runner in
    // Run.
    m_PlayerState = PlayerState::Run;
    if (PlayerAnimation* anim = m_PlayerAnimation.Get())
      anim->SetAnimation(AnimState::MoveForward, false, true, ANIM_TRANSITION, Action(), 0.f);
    if (m_PlayerEvents) RaiseIfHeard(m_PlayerEvents->OnPlayerStandUp);
  }
}

void Player::GoalUpdate() {
  if (!m_Transform) return;
  // Here the root itself turns, not the model holder. At 50 radians per second and a delta of 0.02
  // s, one step may turn it by 1 radian.
  const glm::vec3 f = engine::TurnToward(m_Transform->Forward(), glm::vec3(0.f, 0.f, -1.f),
                                         m_GoalDanceRotateSpeed * engine::Time::Delta(), 1.f);
  m_Transform->SetRotation(engine::RotationFacing(f));
}

void Player::OnGamePlayStart() {
  // The state is Run from construction, so this flag alone sets the runner going.
  m_IsPlayable = true;
  if (PlayerAnimation* anim = m_PlayerAnimation.Get())
    anim->SetAnimation(AnimState::MoveForward, false, true, ANIM_TRANSITION, Action(), 0.f);
}

void Player::OnCollideCorrectWall() {
  // The gains add up from wall to wall, with no upper limit here, until a wrong wall resets the
  // rate.
  if (m_PlayerData && m_PlayerData->IsCorrectAcceleration())
    m_AccelerationRate += m_PlayerData->CorrectAccelerationRate();
  PlaySE(SoundType::Correct);
}

float Player::KnockBackSpeed() const {
  const PlayerData* data = m_PlayerData.Get();
  if (!data) return 0.f;
  const float tuned = data->IncorrectImpulsePower();
  const float k = data->Acceleration();
  // A run time of 0, the default, leaves the tuned speed as it is. The test on k also guards the
  // division below.
  if (!(m_StandUpRunTime > 0.f) || !(k > 0.f)) return tuned;
  // Running from rest at speed v with gain k covers v (T - (1 - e^-kT) / k)
  // in T seconds; braked at gain b from speed u the body slides u / b back.
  const float v = std::max(data->ForwardMoveSpeed() * DEFFAULT_ACCELERATION_RATE, 0.f);
  const float T = m_StandUpRunTime;
  const float distance = v * (T - (1.f - std::exp(-k * T)) / k);
  const float brake = m_KnockBackBrake > 0.f ? m_KnockBackBrake : k;
  // With v = 10, k = 10, T = 1 and brake 5 the distance is about 9, so the speed is 5 * 9 * 1.15,
  // about 51.8, unless the tuned one is higher.
  return std::max(tuned, brake * distance * KNOCK_BACK_MARGIN);
}

void Player::OnCollideInCorrectWall() {
  if (engine::PhysicsBody* body = m_Rigidbody.Get()) {
    // Clearing the velocity first makes the knock-back the same at any running speed.
    body->SetVelocity(glm::vec3(0.f));
    body->ChangeVelocity(-glm::vec3(0.f, 0.f, 1.f) * KnockBackSpeed());  // world backwards, whatever the root's turn
  }
  m_PlayerState = PlayerState::InCorrect;
  if (PlayerAnimation* anim = m_PlayerAnimation.Get())
    anim->SetAnimation(AnimState::Dead, false, true, ANIM_TRANSITION, Action(), 0.f);
  m_AccelerationRate = DEFFAULT_ACCELERATION_RATE;
  PlaySE(SoundType::Incorrect);
}

// The state is left alone, so the body keeps running and steering beneath the parkour animation.
void Player::OnAnswerDecision() {
  if (PlayerAnimation* anim = m_PlayerAnimation.Get())
    anim->SetAnimation(AnimState::Parkour_Random, true, true, ANIM_TRANSITION,
                       Action::Bind(this, &Player::Callback_Parkour), 0.f);
}

void Player::Callback_Parkour() {
  if (PlayerAnimation* anim = m_PlayerAnimation.Get())
    anim->SetAnimation(AnimState::MoveForward, false, false, ANIM_TRANSITION, Action(), 0.f);
}

void Player::OnGoal() {
  if (PlayerAnimation* anim = m_PlayerAnimation.Get())
    anim->SetAnimation(AnimState::Victory, true, true, ANIM_TRANSITION,
                       Action::Bind(this, &Player::Callback_GoalAnimation), 0.f);
  // GoalUpdate only turns the root and never brakes, so the velocity is cleared here once.
  m_PlayerState = PlayerState::Goal;
  if (engine::PhysicsBody* body = m_Rigidbody.Get()) body->SetVelocity(glm::vec3(0.f));
}

void Player::Callback_GoalAnimation() {
  if (m_StageEvents) RaiseIfHeard(m_StageEvents->OnGoalSequenceEnd);
}

void Player::OnGetDiamond() { PlaySE(SoundType::GetDiamond); }

void Player::PlaySE(SoundType type) {
  if (!m_SoundTable || !m_AudioSource) return;
  // Without settings, sound counts as on. A muted sound is not logged, while one with no clip
  // still is.
  if (const GameSettings* s = m_GameSettings.Get(); s && !s->SoundOn()) return;
  EventLog::Record("Sound", {{"name", SoundTypeName(type)}});
  if (auto clip = SoundClips::Get(m_SoundTable->GetSE(type))) m_AudioSource->PlayOnce(clip);
}

void Player::ChangeSkin(const engine::ObjectTemplate& model, std::shared_ptr<const engine::Skeleton> avatar,
                        const std::vector<std::string>& deleteItems) {
  // Read before the exchange, so that the new model can be put into the same state at the end.
  const AnimState remembered = m_PlayerAnimation ? m_PlayerAnimation->EAnimState() : AnimState::None;
  if (engine::SceneObject* old = m_CurrentModel.Get()) engine::Destroy(*old);
  engine::SceneObject& created = engine::Spawn(model.Root(), m_ModelTransform.Get());
  created.GetTransform().SetLocalPosition(glm::vec3(0.f));
  m_CurrentModel.Reset(&created);
  if (engine::Animator* a = m_Animator.Get()) a->SetSkeleton(std::move(avatar));
  for (const std::string& item : deleteItems) {
    if (engine::Transform* part = created.GetTransform().FindChild(item))
      engine::Destroy(part->Owner());
    else
      engine::Log::Warning("ChangeSkin: \"" + created.Name() + "\" has no part \"" + item + "\" to remove");
  }
  // Has to point into the new instance, or ChangeColor would go on colouring the old one. A colour
  // given to the old model is not carried over.
  m_ModelRenderer.Reset(created.FindInTree<engine::CharacterDrawer>(true));
  if (PlayerAnimation* anim = m_PlayerAnimation.Get())
    anim->SetAnimation(remembered, false, true, ANIM_TRANSITION, Action(), 0.f);
}

void Player::ChangeColor(const std::shared_ptr<engine::Material>& mat) {
  if (engine::CharacterDrawer* r = m_ModelRenderer.Get(); r && mat)
    r->SetMaterial(std::make_shared<engine::Material>(*mat));
}

void Player::CollectDebugView(DebugViewAttribute& view) const {
  view.Field("m_CurrentForwardMoveSpeed", m_CurrentForwardMoveSpeed);
  view.Field("m_CurrentVelocity", m_CurrentVelocity);
  view.Field("m_CurrentDirection", m_CurrentDirection);
  view.Field("m_CurrentTouchPositionDelta", m_CurrentTouchPositionDelta);
  view.Field("m_IsPlayable", m_IsPlayable);
  view.Field("m_AccelerationRate", m_AccelerationRate);
  view.Field("m_CurrentMoveSpeed", m_CurrentMoveSpeed);
}

}  // namespace game
