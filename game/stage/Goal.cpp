/*
 * Turns the player's arrival at the finish into a single OnGoal event, noting the stage number in
 * the event log just before.
 */
#include "game/stage/Goal.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/data/GameProgressData.h"
#include "game/frame/EventLog.h"

namespace game {

void Goal::OnTriggerBegin(engine::Collider& other) {
  if (!other.Owner().HasTag("Player") || m_IsGoal) return;
  if (StageEvents* events = m_StageEvents.Get(); events && events->OnGoal.HasListeners()) {
    if (auto* progress = engine::Engine::Get().SharedAssets().Find<GameProgressData>(GameProgressData::ASSET_NAME))
      EventLog::Annotate("OnGoal", {{"stage", progress->StageNumber()}});
    events->OnGoal.Invoke();
  }
  // Set last, so listeners still read IsGoal() as false during the call. An entry that finds no
  // listener uses up the goal too.
  m_IsGoal = true;
}

}  // namespace game
