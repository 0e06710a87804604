#pragma once
// The correct answer panel of a quiz gate. The gate assigns Quiz and calls
// SetWallSize(answer count) while it is set up, before any part of the gate
// has started; the breakable surface on the panel's slab calls
// OnCollideCorrectWall when a collision begins on it and breaks only when it
// returns true. A valid hit (a "Player" object strictly inside the panel's
// width, collider enabled, first time) raises, in this order, the gate's
// OnCollideAnswerWall (locking the gate's other panels, not this one),
// PlayerEvents.OnCollideCorrectWall and OnCorrect, hides the answer picture
// and spawns the break particles at the contact. A wrong hit on the gate locks
// this panel (colliders off) until the runner stands up again.
#include <array>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/ReferenceVisitor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteDrawer.h"
#include "game/frame/ChannelSubscription.h"
#include "game/frame/DebugViewAttribute.h"
#include "game/frame/MulticastCallback.h"
#include "game/frame/PlayerEvents.h"

namespace game {

class Quiz;  // the gate (game/stage); only the sources need its whole type

class CorrectWall : public engine::Component, public IDebugView {
 public:
  ENGINE_COMPONENT(CorrectWall)
  void CollectDebugView(DebugViewAttribute& view) const override;  // the fields marked for the debug view
  void VisitReferences(engine::ReferenceVisitor& visitor) override;

  game::Quiz* Quiz() const { return m_Quiz.Get(); }
  void SetQuiz(game::Quiz* quiz);
  bool IsCollide() const { return m_IsCollide; }

  // Sizes the panel to FloorsWidth / divide and joins the gate's lock.
  void SetWallSize(int32_t divide);
  bool OnCollideCorrectWall(const engine::Collision& collision);

  MulticastCallback<> OnCorrect;

  // Authoring.
  void SetPlayerEvents(PlayerEvents* events) { m_PlayerEvents.Reset(events); }
  void SetAnswerSprite(engine::SpriteDrawer* sprite) { m_AnswerSprite.Reset(sprite); }
  engine::SpriteDrawer* AnswerSprite() const { return m_AnswerSprite.Get(); }
  void SetCorrectWallCollider(engine::BoxCollider* c) { m_CorrectWallCollider.Reset(c); }
  engine::BoxCollider* CorrectWallCollider() const { return m_CorrectWallCollider.Get(); }
  void SetBrakableWallTransform(engine::Transform* t) { m_BrakableWallTransform.Reset(t); }
  engine::Transform* BrakableWallTransform() const { return m_BrakableWallTransform.Get(); }
  void SetBrakableCollider(engine::MeshCollider* c) { m_BrakableCollider.Reset(c); }
  engine::MeshCollider* BrakableCollider() const { return m_BrakableCollider.Get(); }
  void SetWallMaterials(std::array<std::shared_ptr<engine::Material>, 2> m) { m_wallMaterials = std::move(m); }
  void SetWallBreakParticle(engine::ObjectTemplate* t) { m_WallBreakParticle.Reset(t); }
  void SetParticlePlayTransform(engine::Transform* t) { m_ParticlePlayTransform.Reset(t); }

  void OnStart() override;
  void OnDestroyed() override;

 private:
  void OnCollideAnswerWall();
  void OnPlayerStandUp();
  Action Handler() { return Action::Bind(this, &CorrectWall::OnCollideAnswerWall); }

  engine::Ref<PlayerEvents> m_PlayerEvents;
  engine::Ref<engine::SpriteDrawer> m_AnswerSprite;
  engine::Ref<engine::BoxCollider> m_CorrectWallCollider;
  engine::Ref<engine::Transform> m_BrakableWallTransform;
  engine::Ref<engine::MeshCollider> m_BrakableCollider;
  engine::Ref<game::Quiz> m_Quiz;
  bool m_IsCollide = false;
  std::array<std::shared_ptr<engine::Material>, 2> m_wallMaterials{};
  engine::Ref<engine::ObjectTemplate> m_WallBreakParticle;
  engine::Ref<engine::Transform> m_ParticlePlayTransform;
  ChannelSubscription<PlayerEvents> m_StandUp;  // from start to destruction
};

}  // namespace game
