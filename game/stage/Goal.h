#pragma once
// The finish at the end of the corridor: the first "Player" collider to enter
// its trigger raises StageEvents.OnGoal (once in the goal's life).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/frame/StageEvents.h"

namespace game {

class Goal : public engine::Component {
 public:
  ENGINE_COMPONENT(Goal)
  void SetStageEvents(StageEvents* events) { m_StageEvents.Reset(events); }
  bool IsGoal() const { return m_IsGoal; }
  void OnTriggerBegin(engine::Collider& other) override;

 private:
  engine::Ref<StageEvents> m_StageEvents;
  bool m_IsGoal = false;
};

}  // namespace game
