#pragma once
// The stage's result on the clear screen, shown at the goal
// (StageEvents.OnGoal) from the stage's tally: gates right the first time of
// the stage's gates, the diamonds picked up in the stage and up to three
// stars: three for no wrong hit, one fewer for each gate with a wrong hit,
// never fewer than one for a cleared stage. The result is offered to the
// stage's records; "NEW BEST" shows when it beats an earlier best of that
// stage (a first clear sets the record without the banner).
#include <array>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/data/StageRecords.h"
#include "game/frame/StageEvents.h"
#include "game/ui/RunTally.h"

namespace game {

class ClearResult final : public engine::Component {
 public:
  ENGINE_COMPONENT(ClearResult)
  ENGINE_REFERENCES(m_RunTally, m_StageRecords, m_StageEvents, m_Panel, m_Stars, m_NewBest, m_GatesText, m_DiamondsText)

  void SetRunTally(RunTally* v) { m_RunTally.Reset(v); }
  void SetStageRecords(StageRecords* v) { m_StageRecords.Reset(v); }
  void SetStageEvents(StageEvents* v) { m_StageEvents.Reset(v); }
  void SetPanel(engine::SceneObject* v) { m_Panel.Reset(v); }
  // The lit picture of star i (0-based), switched on when earned.
  void SetStar(size_t i, engine::SceneObject* lit) { m_Stars.at(i).Reset(lit); }
  void SetNewBest(engine::SceneObject* v) { m_NewBest.Reset(v); }
  void SetGatesText(engine::Text* v) { m_GatesText.Reset(v); }
  void SetDiamondsText(engine::Text* v) { m_DiamondsText.Reset(v); }
  // The result's words: gates with {right} and {gates}, diamonds with {diamonds}.
  void SetLabels(std::string gates, std::string diamonds) {
    m_GatesLabel = std::move(gates);
    m_DiamondsLabel = std::move(diamonds);
  }

  // Stars for a stage with wrongGates gates answered wrong at least once.
  static int32_t StarsFor(int32_t wrongGates);

  void OnStart() override;
  void OnDestroyed() override;
  void OnGoal();

 private:
  engine::Ref<RunTally> m_RunTally;
  engine::Ref<StageRecords> m_StageRecords;
  engine::Ref<StageEvents> m_StageEvents;
  engine::Ref<engine::SceneObject> m_Panel;
  std::array<engine::Ref<engine::SceneObject>, StageRecords::MAX_STARS> m_Stars;
  engine::Ref<engine::SceneObject> m_NewBest;
  engine::Ref<engine::Text> m_GatesText;
  engine::Ref<engine::Text> m_DiamondsText;
  std::string m_GatesLabel = "{right}/{gates}";
  std::string m_DiamondsLabel = "{diamonds}";
};

}  // namespace game
