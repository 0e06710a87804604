// The small wall components: the answer-decision trigger, the divider push,
// the slab setter, the loose wall part, the slot frame and the panels' rules.
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsBody.h"
#include "game/stage/Quiz.h"
#include "game/stage/StageGenerator.h"
#include "game/walls/AnswerDecisionCollider.h"
#include "game/walls/BrakableWallSetter.h"
#include "game/walls/CorrectWall.h"
#include "game/walls/CorrectWallPart.h"
#include "game/walls/DivideWall.h"
#include "game/walls/PanelRules.h"
#include "game/walls/SlotFrame.h"

namespace game {

void AnswerDecisionCollider::OnStart() {
  m_StandUp.Subscribe(m_PlayerEvents.Get(), &PlayerEvents::OnPlayerStandUp,
                      Action::Bind(this, &AnswerDecisionCollider::OnPlayerStandUp));
}

void AnswerDecisionCollider::OnDestroyed() { m_StandUp.Unsubscribe(); }

// The flag goes up before the event, so a second "Player" collider entering while it stands raises
// nothing.
void AnswerDecisionCollider::OnTriggerBegin(engine::Collider& other) {
  if (!other.Owner().HasTag("Player") || m_IsCollide) return;
  m_IsCollide = true;
  if (PlayerEvents* events = m_PlayerEvents.Get(); events && events->OnCollideAnswerDecisionWall.HasListeners())
    events->OnCollideAnswerDecisionWall.Invoke();
}

void DivideWall::OnCollisionStay(const engine::Collision& collision) {
  if (!collision.OtherObject || !collision.OtherObject->HasTag("Player")) return;
  engine::PhysicsBody* body = collision.OtherObject->Find<engine::PhysicsBody>();
  if (!body) return;
  // Only the side counts, not the distance: with the divider at x 2, a runner at 1.5 gets -1, one
  // at 2 or 2.5 gets +1.
  const float direction =
      collision.OtherObject->GetTransform().Position().x >= GetTransform().Position().x ? 1.f : -1.f;
  body->ApplyImpulse(glm::vec3(direction * m_ReflectPower, 0.f, 0.f));
}

void BrakableWallSetter::OnTriggerBegin(engine::Collider& other) {
  if (!other.Owner().HasTag("Player")) return;
  if (engine::PhysicsBody* body = m_WallRigidbody.Get()) body->SetIsKinematic(false);
}

void CorrectWallPart::OnStart() {
  if (engine::PhysicsBody* body = m_Rigidbody.Get()) {
    body->SetIsKinematic(true);
    body->Sleep();
  }
}

void CorrectWallPart::OnBrake() {
  if (engine::PhysicsBody* body = m_Rigidbody.Get()) {
    // Undoes both halves of OnStart: a woken body that stayed kinematic would still not fall.
    body->Wake();
    body->SetIsKinematic(false);
  }
}

float SlotFrame::Width() const {
  const engine::BoxCollider* c = m_WidthFrom.Get();
  // The lossy scale includes the parents' scaling, so a panel sized through a parent is measured
  // too. Without a collider the width is 0 and both posts meet at local x 0.
  return c ? c->Size().x * c->GetTransform().LossyScale().x : 0.f;
}

void SlotFrame::OnStart() {
  // Read once, so the gate must have sized the panel by now; a later resize leaves the posts where
  // they are. A size of 1 at scale 4 puts them at -2 and 2. These are local positions, so they
  // match the borders when the posts' parent is centred on the panel and unscaled along x.
  const float half = Width() * 0.5f;
  for (auto [edge, side] : {std::pair{m_LeftEdge.Get(), -1.f}, std::pair{m_RightEdge.Get(), 1.f}})
    if (edge) {
      glm::vec3 p = edge->LocalPosition();
      edge->SetLocalPosition({side * half, p.y, p.z});
    }
}

float PanelRules::SlotWidth(int32_t divide) {
  const StageGenerator* stage = StageGenerator::Instance();
  // divide has to be at least 1 for a usable width; 12 over 4 gives 3.
  return (stage ? stage->FloorsWidth() : StageGenerator::DEFAULT_FLOORS_WIDTH) / float(divide);
}

void PanelRules::JoinLock(game::Quiz* quiz, const Action& lockHandler) {
  if (quiz) quiz->OnCollideAnswerWall.Subscribe(lockHandler);
}

void PanelRules::LockOthersAndRaise(game::Quiz* quiz, const Action& lockHandler, const std::function<void()>& hit) {
  // The panel leaves first because Invoke would otherwise switch off its own collider with the
  // others. It rejoins last, so that a later hit on another panel can lock it. Without a gate, hit
  // still runs.
  if (quiz) quiz->OnCollideAnswerWall.Unsubscribe(lockHandler);
  if (quiz) quiz->OnCollideAnswerWall.Invoke();
  hit();
  JoinLock(quiz, lockHandler);
}

}  // namespace game
