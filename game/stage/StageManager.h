#pragma once
// Moves the progress on when the stage is won. On StageEvents.OnGoal, in this
// order: stage number + 1, stage count + 1, the social service's level
// milestone when the count is now exactly 11, stage number back to 1 when it
// passed MaxStageCount, and the progress saved at once (the same frame: the
// event log's "Save" line). The file is written in the background while the
// runner dances; its outcome is taken when the stage is left (the
// "SaveFinished" line), a point the same in every run on fixed frames. It
// also holds the goal camera point and the highest stage number (10 unless
// authored) that the cameras and the debug menu read.
#include <cstdint>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/data/GameProgressData.h"
#include "game/frame/ChannelSubscription.h"
#include "game/frame/SingletonComponent.h"
#include "game/frame/StageEvents.h"

namespace game {

class StageManager : public SingletonComponent<StageManager> {
 public:
  ENGINE_COMPONENT(StageManager)
  static constexpr int32_t LEVEL_MILESTONE_STAGE_COUNT = 11;

  engine::Transform* GoalCameraPoint() const { return m_GoalCameraPoint.Get(); }
  void SetGoalCameraPoint(engine::Transform* t) { m_GoalCameraPoint.Reset(t); }
  int32_t MaxStageCount() const { return m_MaxStageCount; }
  void SetMaxStageCount(int32_t n) { m_MaxStageCount = n; }

  void SetGameProgressData(GameProgressData* d) { m_GameProgressData.Reset(d); }
  void SetStageEvents(StageEvents* e) { m_StageEvents.Reset(e); }

  void OnStart() override;
  void OnDestroyed() override;
  void OnGoal();

 private:
  engine::Ref<GameProgressData> m_GameProgressData;
  engine::Ref<StageEvents> m_StageEvents;
  engine::Ref<engine::Transform> m_GoalCameraPoint;
  int32_t m_MaxStageCount = 10;
  ChannelSubscription<StageEvents> m_Goal;  // from start to destruction
  bool m_SavePending = false;               // begun at the goal, its outcome not yet taken
};

}  // namespace game
