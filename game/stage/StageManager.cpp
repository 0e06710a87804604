/*
 * Advances the saved progress when the goal is reached and splits the save into a start and a
 * finish. OnGoal updates the counters and begins the save; OnDestroyed collects the result if one
 * is pending. m_SavePending carries that state between the two.
 */
#include "game/stage/StageManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

#include "game/data/SaveDataManager.h"
#include "game/frame/EventLog.h"
#include "game/services/Services.h"

namespace game {

void StageManager::OnStart() {
  m_Goal.Subscribe(m_StageEvents.Get(), &StageEvents::OnGoal, Action::Bind(this, &StageManager::OnGoal));
}

void StageManager::OnDestroyed() {
  if (m_SavePending) {
    m_SavePending = false;
    SaveDataManager* save = SaveDataManager::Instance();
    // A save manager that is already gone counts as a failed save.
    EventLog::Record("SaveFinished", {{"ok", save && save->FinishSaving()}});
  }
  m_Goal.Unsubscribe();
}

void StageManager::OnGoal() {
  GameProgressData* data = m_GameProgressData.Get();
  if (!data) {
    engine::Engine::ReportMissing(this, "no GameProgressData; the goal moves no progress on and nothing is saved");
    return;
  }
  GameProgressData& progress = *data;
  progress.AddStageNumber(1);  // the counts saturate at the int range's top, never wrap
  progress.AddTotalStageCount(1);
  if (progress.TotalStageCount() == LEVEL_MILESTONE_STAGE_COUNT) {
    EventLog::Record("LevelAchieved", {{"total_stage_count", progress.TotalStageCount()}});
    services::Social().LogAppEvent(services::LEVEL_ACHIEVED_EVENT);
  }
  // Checked after the increment: with a maximum of 10, winning stage 10 gives 11 and then 1, while
  // the total count keeps rising.
  if (progress.StageNumber() > m_MaxStageCount) progress.SetStageNumber(1);
  EventLog::Record("Save", {{"stage_num", progress.StageNumber()},
                            {"diamond_amount", progress.DiamondAmount()},
                            {"total_stage_count", progress.TotalStageCount()}});
  SaveDataManager* save = SaveDataManager::Instance();
  if (save && save->BeginSaving()) {
    m_SavePending = true;
    return;
  }
  // The save did not start, so its outcome is recorded now and OnDestroyed has nothing to collect.
  EventLog::Record("SaveFinished", {{"ok", false}});
}

}  // namespace game
