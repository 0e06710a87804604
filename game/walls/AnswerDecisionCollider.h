#pragma once
// The thin trigger in front of a gate's panels: the first "Player" collider to
// enter it raises PlayerEvents.OnCollideAnswerDecisionWall (the runner's
// parkour move); it fires again only after the runner has stood up from a
// wrong answer.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/ChannelSubscription.h"
#include "game/frame/PlayerEvents.h"

namespace game {

class AnswerDecisionCollider : public engine::Component {
 public:
  ENGINE_COMPONENT(AnswerDecisionCollider)
  void SetPlayerEvents(PlayerEvents* events) { m_PlayerEvents.Reset(events); }
  bool IsCollide() const { return m_IsCollide; }

  void OnStart() override;
  void OnDestroyed() override;
  void OnTriggerBegin(engine::Collider& other) override;

 private:
  void OnPlayerStandUp() { m_IsCollide = false; }

  engine::Ref<PlayerEvents> m_PlayerEvents;
  bool m_IsCollide = false;
  ChannelSubscription<PlayerEvents> m_StandUp;  // from start to destruction
};

}  // namespace game
