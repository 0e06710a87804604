/*
 * Runs the correct answer panel: it fits the panel to its slot, judges the runner's hit and
 * announces it. SetWallSize sizes the hit box and slab and joins the quiz's lock. The slab's
 * surface hands its collisions to OnCollideCorrectWall, whose result tells it whether it may
 * break.
 */
#include "game/walls/CorrectWall.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "game/stage/Quiz.h"
#include "game/walls/PanelRules.h"

namespace game {

void CorrectWall::VisitReferences(engine::ReferenceVisitor& visitor) {
  visitor(m_AnswerSprite, m_CorrectWallCollider, m_BrakableWallTransform, m_BrakableCollider, m_Quiz,
          m_ParticlePlayTransform);
}

void CorrectWall::SetQuiz(game::Quiz* quiz) { m_Quiz.Reset(quiz); }

void CorrectWall::OnStart() {
  m_StandUp.Subscribe(m_PlayerEvents.Get(), &PlayerEvents::OnPlayerStandUp,
                      Action::Bind(this, &CorrectWall::OnPlayerStandUp));
}

void CorrectWall::OnDestroyed() { m_StandUp.Unsubscribe(); }

// Call it once the panel stands in its slot, since the material is chosen by its x position, and
// before the slab's surface starts, which turns the scale into an outline.
void CorrectWall::SetWallSize(int32_t divide) {
  const float w = PanelRules::SlotWidth(divide);
  if (engine::BoxCollider* box = m_CorrectWallCollider.Get()) {
    const glm::vec3 s = box->Size();
    box->SetSize({w, s.y, s.z});
  }
  if (engine::Transform* slab = m_BrakableWallTransform.Get()) {
    const glm::vec3 s = slab->LocalScale();
    slab->SetLocalScale({w, s.y, s.z});
    if (auto* renderer = slab->Owner().Find<engine::Renderer>())
      renderer->SetMaterial(PanelRules::MaterialAt(GetTransform().Position().x, m_wallMaterials));
  }
  PanelRules::JoinLock(m_Quiz.Get(), Handler());
}

bool CorrectWall::OnCollideCorrectWall(const engine::Collision& collision) {
  if (!collision.OtherObject || !collision.OtherObject->HasTag("Player")) return false;
  engine::BoxCollider* box = m_CorrectWallCollider.Get();
  if (!box || !box->Enabled()) return false;
  if (m_IsCollide) return false;
  const float px = collision.OtherTransform ? collision.OtherTransform->Position().x
                                            : collision.OtherObject->GetTransform().Position().x;
  const float cx = GetTransform().Position().x;
  const float w = box->Size().x;
  // The runner's centre decides, and the borders are excluded: a width of 3 around x = 2 accepts
  // positions between 0.5 and 3.5, but neither end.
  if (!(px < cx + w * 0.5f && px > cx - w * 0.5f)) return false;

  // Set before any listener runs, so a further contact during the callbacks is refused.
  m_IsCollide = true;
  PanelRules::LockOthersAndRaise(m_Quiz.Get(), Handler(), [this] {
    if (PlayerEvents* events = m_PlayerEvents.Get(); events && events->OnCollideCorrectWall.HasListeners())
      events->OnCollideCorrectWall.Invoke();
    if (engine::SpriteDrawer* sprite = m_AnswerSprite.Get()) sprite->SetEnabled(false);
  });

  // Outside the callback above, so it is raised for each accepted hit.
  OnCorrect.Invoke();

  if (engine::ObjectTemplate* particle = m_WallBreakParticle.Get()) {
    const glm::vec3 contact = collision.Contacts.empty() ? GetTransform().Position() : collision.Contacts[0].Point;
    // The optional transform sets only the height; x and z follow the contact.
    const float y = m_ParticlePlayTransform ? m_ParticlePlayTransform->Position().y : contact.y;
    engine::Spawn(particle->Root(), nullptr, {contact.x, y, contact.z}, glm::quat(1.f, 0.f, 0.f, 0.f));
  }
  return true;
}

void CorrectWall::OnCollideAnswerWall() {
  if (engine::BoxCollider* box = m_CorrectWallCollider.Get()) box->SetEnabled(false);
  if (engine::MeshCollider* mesh = m_BrakableCollider.Get()) mesh->SetEnabled(false);
}

void CorrectWall::OnPlayerStandUp() {
  // Only the colliders come back; m_IsCollide is untouched, so standing up does not make a panel
  // that was already hit accept another.
  if (engine::BoxCollider* box = m_CorrectWallCollider.Get()) box->SetEnabled(true);
  if (engine::MeshCollider* mesh = m_BrakableCollider.Get()) mesh->SetEnabled(true);
}

void CorrectWall::CollectDebugView(DebugViewAttribute& view) const { view.Reference("m_Quiz", m_Quiz.Get()); }

}  // namespace game
