#pragma once
// Builds the stage at every load of the game scene, one step per frame pass:
//   first frame      Start (the four table loaders taken from this object) and
//                    LoadSaveData (the save file read)
//   later frames     LoadDataTable polled; in the frame all four tables are
//                    loaded, the saved stage is checked against the range
//                    table and LoadQuiz places the gates
//   next frame       LoadStage: corridor, sky, buildings
//   next frame       LoadComplete: SceneEvents.OnLoadCompleted raised, then End
// A state advances only after its calls returned, so a failed step runs again
// next frame. A stage chosen on the command line (SetStageOverride) replaces
// the saved stage once, for the first load, without writing the save.
// Whatever the scene lacks (a table loader on this object, a generator, the
// save manager) is reported once per load as a missing object (the engine's
// error report, naming it), and the build goes on without it.
#include <optional>

#include "engine/core/Object.h"
#include "game/data/BackGroundColorDataTable.h"
#include "game/data/DiamondTable.h"
#include "game/data/QuizQuestionsDataTable.h"
#include "game/data/QuizRangeDataTable.h"
#include "game/frame/DebugViewAttribute.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/UpdatableSingletonComponent.h"

namespace game {

class QuizGenerator;
class StageGenerator;
class BuildingsGenerator;

class GameInit : public UpdatableSingletonComponent<GameInit>, public IDebugView {
 public:
  ENGINE_COMPONENT(GameInit)
  void CollectDebugView(DebugViewAttribute& view) const override;  // the fields marked for the debug view

  enum class InitState : int32_t { Start = 0, LoadSaveData, LoadDataTable, LoadQuiz, LoadStage, LoadComplete, End };

  InitState CurrentInitState() const { return m_InitState; }
  void SetInitState(InitState s) { m_InitState = s; }
  void SetSceneEvents(SceneEvents* e) { m_SceneEvents.Reset(e); }

  // The next load of the game scene plays this stage instead of the saved one.
  static void SetStageOverride(std::optional<int32_t> stage);

  void OnBehaviourStart() override;
  void OnBehaviourDestory() override {}
  void BehaviourUpdate() override;
  void BehaviourFixedUpdate() override {}
  void BehaviourLateUpdate() override {}

 private:
  void LogLoadCompleted();
  bool AreTablesLoaded() const;

  InitState m_InitState = InitState::Start;
  engine::Ref<SceneEvents> m_SceneEvents;
  engine::Ref<QuizRangeDataTable> m_QuizRangeDataTable;
  engine::Ref<QuizQuestionsDataTable> m_QuizQuestionsDataTable;
  engine::Ref<BackGroundColorDataTable> m_BackGroundColorDataTable;
  engine::Ref<DiamondTable> m_DiamondTable;
  engine::Ref<QuizGenerator> m_QuizGenerator;
  engine::Ref<StageGenerator> m_StageGenerator;
  engine::Ref<BuildingsGenerator> m_BuildingsGenerator;
};

}  // namespace game
