#pragma once
// A wrong answer panel of a quiz gate: a trigger volume on the panel's body
// (the component sits on the body, beside the trigger, so the body's scale
// sizes the trigger). The gate assigns Quiz and calls SetWallSize(answer
// count). A "Player" collider entering the trigger inside the panel's width
// (borders included) while the trigger is on and the panel is not already hit
// raises the gate's OnCollideAnswerWall (locking the other panels), then
// PlayerEvents.OnCollideInCorrectWall, and spawns the hit particles. Standing
// up again re-arms the panel.
#include <array>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/ReferenceVisitor.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "game/frame/ChannelSubscription.h"
#include "game/frame/DebugViewAttribute.h"
#include "game/frame/MulticastCallback.h"
#include "game/frame/PlayerEvents.h"

namespace game {

class Quiz;  // the gate (game/stage); only the sources need its whole type

class InCorrectWall : public engine::Component, public IDebugView {
 public:
  ENGINE_COMPONENT(InCorrectWall)
  void CollectDebugView(DebugViewAttribute& view) const override;  // the fields marked for the debug view
  void VisitReferences(engine::ReferenceVisitor& visitor) override;

  game::Quiz* Quiz() const { return m_Quiz.Get(); }
  void SetQuiz(game::Quiz* quiz);
  bool IsCollide() const { return m_IsCollide; }

  void SetWallSize(int32_t divide);

  // Authoring.
  void SetPlayerEvents(PlayerEvents* events) { m_PlayerEvents.Reset(events); }
  void SetWallTransform(engine::Transform* t) { m_WallTransform.Reset(t); }
  engine::Transform* WallTransform() const { return m_WallTransform.Get(); }
  void SetIncorrectCollider(engine::BoxCollider* c) { m_IncorrectCollider.Reset(c); }
  engine::BoxCollider* IncorrectCollider() const { return m_IncorrectCollider.Get(); }
  void SetWallMaterials(std::array<std::shared_ptr<engine::Material>, 2> m) { m_wallMaterials = std::move(m); }
  const std::array<std::shared_ptr<engine::Material>, 2>& WallMaterials() const { return m_wallMaterials; }
  void SetWallHitParticle(engine::ObjectTemplate* t) { m_WallHitParticle.Reset(t); }
  void SetParticlePlayTransform(engine::Transform* t) { m_ParticlePlayTransform.Reset(t); }

  void OnStart() override;
  void OnDestroyed() override;
  void OnTriggerBegin(engine::Collider& other) override;

 private:
  void OnCollideAnswerWall();
  void OnPlayerStandUp();
  Action Handler() { return Action::Bind(this, &InCorrectWall::OnCollideAnswerWall); }

  engine::Ref<PlayerEvents> m_PlayerEvents;
  engine::Ref<engine::Transform> m_WallTransform;
  engine::Ref<engine::BoxCollider> m_IncorrectCollider;
  engine::Ref<game::Quiz> m_Quiz;
  bool m_IsCollide = false;
  std::array<std::shared_ptr<engine::Material>, 2> m_wallMaterials{};
  engine::Ref<engine::ObjectTemplate> m_WallHitParticle;
  engine::Ref<engine::Transform> m_ParticlePlayTransform;
  ChannelSubscription<PlayerEvents> m_StandUp;  // from start to destruction
};

}  // namespace game
