/*
 * Turns a runner's entry into a wrong panel into one hit for the whole gate. The order matters:
 * SetQuiz, then SetWallSize, which joins the lock and fixes the width that OnTriggerBegin tests.
 * Two separate blocks stop a hit: m_IsCollide after one here, the disabled trigger after one
 * elsewhere in the gate. OnPlayerStandUp lifts both.
 */
#include "game/walls/InCorrectWall.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/stage/Quiz.h"
#include "game/walls/PanelRules.h"

namespace game {

void InCorrectWall::VisitReferences(engine::ReferenceVisitor& visitor) {
  visitor(m_WallTransform, m_IncorrectCollider, m_Quiz, m_ParticlePlayTransform);
}

void InCorrectWall::SetQuiz(game::Quiz* quiz) { m_Quiz.Reset(quiz); }

void InCorrectWall::OnStart() {
  m_StandUp.Subscribe(m_PlayerEvents.Get(), &PlayerEvents::OnPlayerStandUp,
                      Action::Bind(this, &InCorrectWall::OnPlayerStandUp));
}

void InCorrectWall::OnDestroyed() { m_StandUp.Unsubscribe(); }

void InCorrectWall::SetWallSize(int32_t divide) {
  const float w = PanelRules::SlotWidth(divide);
  if (engine::Transform* body = m_WallTransform.Get()) {
    // Only x changes. A corridor 12 wide with 3 answers gives 4, which OnTriggerBegin reads back
    // as the full width.
    const glm::vec3 s = body->LocalScale();
    body->SetLocalScale({w, s.y, s.z});
  }
  // The material follows the world x at this moment, so the panel must be in place before it is
  // sized.
  if (engine::BoxCollider* trigger = m_IncorrectCollider.Get())
    if (auto* renderer = trigger->Owner().Find<engine::Renderer>())
      renderer->SetMaterial(PanelRules::MaterialAt(GetTransform().Position().x, m_wallMaterials));
  PanelRules::JoinLock(m_Quiz.Get(), Handler());
}

void InCorrectWall::OnTriggerBegin(engine::Collider& other) {
  if (!other.Owner().HasTag("Player")) return;
  engine::BoxCollider* trigger = m_IncorrectCollider.Get();
  if (!trigger || !trigger->Enabled()) return;
  if (m_IsCollide) return;
  const float px = other.GetTransform().Position().x;
  const float cx = GetTransform().Position().x;
  const float s = m_WallTransform ? m_WallTransform->LocalScale().x : 0.f;
  // With cx 2 and s 4, px from 0 to 4 passes. Without a wall transform s is 0 and only px equal to
  // cx does.
  if (!(px <= cx + s * 0.5f && px >= cx - s * 0.5f)) return;

  // Set before the events go out, so an entry reported while listeners run is ignored.
  m_IsCollide = true;
  PanelRules::LockOthersAndRaise(m_Quiz.Get(), Handler(), [this] {
    if (PlayerEvents* events = m_PlayerEvents.Get(); events && events->OnCollideInCorrectWall.HasListeners())
      events->OnCollideInCorrectWall.Invoke();
  });

  if (engine::ObjectTemplate* particle = m_WallHitParticle.Get()) {
    // Only y and z come from here; x is the runner's, so the burst shows where the panel was hit.
    const glm::vec3 at = m_ParticlePlayTransform ? m_ParticlePlayTransform->Position() : GetTransform().Position();
    engine::Spawn(particle->Root(), nullptr, {px, at.y, at.z}, glm::quat(1.f, 0.f, 0.f, 0.f));
  }
}

void InCorrectWall::OnCollideAnswerWall() {
  if (engine::BoxCollider* trigger = m_IncorrectCollider.Get()) trigger->SetEnabled(false);
}

void InCorrectWall::OnPlayerStandUp() {
  m_IsCollide = false;
  if (engine::BoxCollider* trigger = m_IncorrectCollider.Get()) trigger->SetEnabled(true);
}

void InCorrectWall::CollectDebugView(DebugViewAttribute& view) const {
  view.Reference("m_Quiz", m_Quiz.Get());
  view.Field("m_IsCollide", m_IsCollide);
}

}  // namespace game
