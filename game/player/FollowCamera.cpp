/*
 * Places the camera from the runner's position each late pass and, after the goal event, lets a
 * routine fly the same transform to its end pose. The start step measures the offset both Follow
 * versions build on, so it must come before the first late pass. m_CameraState decides which of
 * the two writes the transform. Wall events only start a shake timer or an effect.
 */
#include "game/player/FollowCamera.h"

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "game/player/Cameras.h"
#include "game/player/Player.h"

namespace game {

void FollowCameraBase::OnBehaviourStart() {
  if (Player* p = Player::Instance()) m_PlayerTransform.Reset(p->Transform());
  if (m_Transform && m_PlayerTransform)
    m_PlayerToCameraDifference = m_Transform->Position() - m_PlayerTransform->Position();
  // Fixes x and y once for a camera whose Follow rewrites only z; PlayerCamera fills
  // m_CurrentPosition itself on its first call.
  if (StartsAtOwnPosition() && m_PlayerTransform)
    m_CurrentPosition = m_PlayerTransform->Position() + m_PlayerToCameraDifference;
  m_CameraState = CameraState::Play;
  if (m_StageEvents) m_StageEvents->OnGoal.Subscribe(Action::Bind(this, &FollowCameraBase::OnGoal));
  if (m_PlayerEvents) {
    m_PlayerEvents->OnCollideCorrectWall.Subscribe(Action::Bind(this, &FollowCameraBase::OnCorrect));
    m_PlayerEvents->OnCollideInCorrectWall.Subscribe(Action::Bind(this, &FollowCameraBase::OnInCorrect));
  }
}

void FollowCameraBase::OnBehaviourDestory() {
  if (m_StageEvents) m_StageEvents->OnGoal.Unsubscribe(Action::Bind(this, &FollowCameraBase::OnGoal));
  if (m_PlayerEvents) {
    m_PlayerEvents->OnCollideCorrectWall.Unsubscribe(Action::Bind(this, &FollowCameraBase::OnCorrect));
    m_PlayerEvents->OnCollideInCorrectWall.Unsubscribe(Action::Bind(this, &FollowCameraBase::OnInCorrect));
  }
}

void FollowCameraBase::BehaviourLateUpdate() {
  if (m_CameraState != CameraState::Play || !m_Transform || !m_PlayerTransform) return;
  // The shake stays out of m_CurrentPosition, so the sideways easing continues from the unshaken
  // place.
  m_Transform->SetPosition(Follow(m_PlayerTransform->Position()) + ShakeOffset());
}

void FollowCameraBase::OnInCorrect() {
  // Also keeps a zero m_HitShakeTime from the division in ShakeOffset. A further wrong wall
  // restarts the shake at full strength.
  if (m_HitShakeAmplitude > 0.f && m_HitShakeTime > 0.f) m_ShakeLeft = m_HitShakeTime;
}

glm::vec3 FollowCameraBase::ShakeOffset() {
  if (!(m_ShakeLeft > 0.f)) return glm::vec3(0.f);
  // A fading wobble up and across, the same every time (no random draws).
  const float t = m_HitShakeTime - m_ShakeLeft;
  // Falls from 1 to 0: with amplitude 0.5, 0.4 s in all and 0.1 s left it is 0.25, so the height
  // moves by at most 0.125.
  const float fade = m_ShakeLeft / m_HitShakeTime;
  const float phase = 6.2831853f * m_HitShakeFrequency * t;
  m_ShakeLeft -= engine::Time::Delta();
  return m_HitShakeAmplitude * fade * glm::vec3(0.6f * std::sin(phase * 0.7f + 1.f), std::cos(phase), 0.f);
}

glm::vec3 PlayerCamera::Follow(glm::vec3 playerPosition) {
  const glm::vec3 exact = playerPosition + m_PlayerToCameraDifference;
  const float side = m_PlayerToCameraDifference.x + playerPosition.x * m_SideFollow;
  float x = side;
  // The exponential makes the easing independent of the frame rate: with 0.2 s and a delta of 0.02
  // s, 1 - e^-0.1, about 10% of the gap, closes this frame. The first call skips it, having no
  // earlier place to ease from.
  if (m_SideStarted && m_SideFollowTime > 0.f)
    x = m_CurrentPosition.x +
        (side - m_CurrentPosition.x) * (1.f - std::exp(-engine::Time::Delta() / m_SideFollowTime));
  m_SideStarted = true;
  m_CurrentPosition = glm::vec3(x, exact.y, exact.z);
  return m_CurrentPosition;
}

glm::vec3 PlayerBirdViewCamera::Follow(glm::vec3 playerPosition) {
  m_CurrentPosition.z = playerPosition.z + m_PlayerToCameraDifference.z;
  return m_CurrentPosition;
}

bool FollowCameraBase::IsMain() const {
  Cameras* cameras = Cameras::Instance();
  return cameras && m_Camera && cameras->Main() == m_Camera.Get();
}

void FollowCameraBase::OnCorrect() {
  if (IsMain() && m_CorrectEffect) m_CorrectEffect->Play();
}

void FollowCameraBase::OnGoal() { StartRoutine(GoalCameraCoroutine()); }

engine::Routine FollowCameraBase::GoalCameraCoroutine() {
  // Stops BehaviourLateUpdate from placing the camera, which would otherwise overwrite the flight.
  m_CameraState = CameraState::Goal;
  float count = 0.f;
  if (!m_Transform) co_return;
  const glm::vec3 firstPos = m_Transform->Position();
  glm::vec3 targetPos = firstPos;
  if (Player* p = Player::Instance(); p && p->GoalCameraPoint()) targetPos = p->GoalCameraPoint()->Position();
  const glm::vec3 fwd = m_Transform->Forward();
  const glm::vec3 look(0.f, 0.f, 1.f);
  while (true) {
    if (!m_Transform) co_return;
    const float t = engine::Clamp01(count);
    m_Transform->SetPosition(firstPos + (targetPos - firstPos) * t);
    m_Transform->SetRotation(engine::RotationFacing(fwd + (look - fwd) * t));
    // Tested after the pose is set, so the clamped t of 1 lands on the target before the loop
    // ends.
    if (count >= 1.f) break;
    count += engine::Time::Delta() / m_GoalCameraMoveTime;
    co_yield nullptr;
  }
  if (IsMain() && m_objResultEffect) m_objResultEffect->Play();
}

void FollowCameraBase::CollectDebugView(DebugViewAttribute& view) const {
  view.Field("m_PlayerToCameraDifference", m_PlayerToCameraDifference);
  view.FieldEnum("m_CameraState", m_CameraState);
}

}  // namespace game
