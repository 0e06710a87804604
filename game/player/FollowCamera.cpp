#include "game/player/FollowCamera.h"

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "game/player/Cameras.h"
#include "game/player/Player.h"

namespace game {

void FollowCameraBase::OnBehaviourStart() {
  if (Player* p = Player::Instance()) m_PlayerTransform.Reset(p->Transform());
  if (m_Transform && m_PlayerTransform)
    m_PlayerToCameraDifference = m_Transform->Position() - m_PlayerTransform->Position();
  if (StartsAtOwnPosition() && m_PlayerTransform)
    m_CurrentPosition = m_PlayerTransform->Position() + m_PlayerToCameraDifference;
  m_CameraState = CameraState::Play;
  if (m_StageEvents) m_StageEvents->OnGoal.Subscribe(Action::Bind(this, &FollowCameraBase::OnGoal));
  if (m_PlayerEvents) m_PlayerEvents->OnCollideCorrectWall.Subscribe(Action::Bind(this, &FollowCameraBase::OnCorrect));
}

void FollowCameraBase::OnBehaviourDestory() {
  if (m_StageEvents) m_StageEvents->OnGoal.Unsubscribe(Action::Bind(this, &FollowCameraBase::OnGoal));
  if (m_PlayerEvents)
    m_PlayerEvents->OnCollideCorrectWall.Unsubscribe(Action::Bind(this, &FollowCameraBase::OnCorrect));
}

void FollowCameraBase::BehaviourLateUpdate() {
  if (m_CameraState != CameraState::Play || !m_Transform || !m_PlayerTransform) return;
  m_Transform->SetPosition(Follow(m_PlayerTransform->Position()));
}

glm::vec3 PlayerCamera::Follow(glm::vec3 playerPosition) {
  const glm::vec3 exact = playerPosition + m_PlayerToCameraDifference;
  const float side = m_PlayerToCameraDifference.x + playerPosition.x * m_SideFollow;
  float x = side;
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
