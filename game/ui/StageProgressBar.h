#pragma once
// The bar along the top during a run: the corridor from the start (left) to
// the goal (right), filled up to the runner's place, with a mark per gate
// where that gate stands, coloured by its answer (RunTally: open, right first
// time, wrong) and a goal mark at the end; the marks move to their gates
// whenever the tally has read a new stage. Shown from the start of the run
// (UIEvents.OnTouchGameStartArea) until the goal (StageEvents.OnGoal). The
// marks are made with the canvas (one per gate a stage can have, up to the
// number given); those beyond the stage's gates stay switched off.
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTransform.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"
#include "game/ui/RunTally.h"

namespace game {

class StageProgressBar final : public engine::Component {
 public:
  ENGINE_COMPONENT(StageProgressBar)
  ENGINE_REFERENCES(m_RunTally, m_UIEvents, m_StageEvents, m_Bar, m_Fill, m_RunnerMark, m_GateMarks)

  void SetRunTally(RunTally* v) { m_RunTally.Reset(v); }
  void SetUIEvents(UIEvents* v) { m_UIEvents.Reset(v); }
  void SetStageEvents(StageEvents* v) { m_StageEvents.Reset(v); }
  void SetBar(engine::SceneObject* v) { m_Bar.Reset(v); }
  void SetFill(engine::UiTransform* v) { m_Fill.Reset(v); }
  void SetRunnerMark(engine::UiTransform* v) { m_RunnerMark.Reset(v); }
  void AddGateMark(engine::Image* mark) { m_GateMarks.emplace_back(mark); }
  void SetColors(glm::vec4 open, glm::vec4 right, glm::vec4 wrong) {
    m_OpenColor = open;
    m_RightColor = right;
    m_WrongColor = wrong;
  }

  uint32_t EnginePhases() const override { return engine::kPhaseLateFrame; }
  void OnStart() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

  void OnTouchGameStartArea() { Show(true); }
  void OnGoal() { Show(false); }

 private:
  void Show(bool on);
  void LayOut();
  void Subscribe(bool add);

  engine::Ref<RunTally> m_RunTally;
  engine::Ref<UIEvents> m_UIEvents;
  engine::Ref<StageEvents> m_StageEvents;
  engine::Ref<engine::SceneObject> m_Bar;
  engine::Ref<engine::UiTransform> m_Fill;
  engine::Ref<engine::UiTransform> m_RunnerMark;
  std::vector<engine::Ref<engine::Image>> m_GateMarks;
  int32_t m_LaidOut = -1;  // the tally's track read the marks stand for
  glm::vec4 m_OpenColor{1.f}, m_RightColor{0.13f, 0.63f, 0.31f, 1.f}, m_WrongColor{0.85f, 0.23f, 0.2f, 1.f};
};

}  // namespace game
