#include "game/player/Diamond.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/player/Player.h"

namespace game {

void Diamond::OnBehaviourStart() {
  m_PositionOffset.y = m_FloatAmplitude;
  engine::Transform& t = GetTransform();
  t.SetPosition(t.Position() + m_PositionOffset);
  m_FirstPosition = m_CurrentPosition = t.Position();
}

void Diamond::BehaviourUpdate() {
  engine::Transform& t = GetTransform();
  t.Rotate(m_RotationSpeed * engine::Time::Delta());
  m_CurrentPosition.y = m_FirstPosition.y + std::sin(engine::Time::GameTime() * m_FloatFrequency) * m_FloatAmplitude;
  t.SetPosition(m_CurrentPosition);
}

void Diamond::OnTriggerBegin(engine::Collider& other) {
  if (!other.Owner().HasTag("Player") || m_IsHit) return;
  // The count closes with the save at the goal: a diamond the runner brushes
  // past the goal line stays where it is (it would be shown, then lost).
  if (const Player* runner = other.Owner().Find<Player>();
      runner && (runner->State() == Player::PlayerState::Goal || runner->State() == Player::PlayerState::Stop))
    return;
  if (m_GameProgressData) m_GameProgressData->AddDiamondAmount(1);  // saturates, never wraps
  m_IsHit = true;
  if (m_PlayerEvents && m_PlayerEvents->OnGetDiamond.HasListeners()) m_PlayerEvents->OnGetDiamond.Invoke();
  if (const engine::SceneObject* fx = m_PickUpEffect.Get())
    engine::Spawn(*fx, nullptr, GetTransform().Position(), glm::quat(1.f, 0.f, 0.f, 0.f));
  engine::Destroy(Owner());
}

}  // namespace game
