/*
 * Shows the tally's run on a bar by writing its 0 to 1 progress values into UI anchors. Each late
 * frame compares the tally's read counter with the one the marks were placed for and lays them out
 * again when they differ, then sets the fill, the runner's mark and the gate colours afresh.
 * Events only switch the bar on and off.
 */
#include "game/ui/StageProgressBar.h"

namespace game {

void StageProgressBar::Subscribe(bool add) {
  auto one = [&](ChannelEvent& e, void (StageProgressBar::*m)()) {
    if (add)
      e += Action::Bind(this, m);
    else
      e -= Action::Bind(this, m);
  };
  if (UIEvents* e = m_UIEvents.Get()) one(e->OnTouchGameStartArea, &StageProgressBar::OnTouchGameStartArea);
  if (StageEvents* e = m_StageEvents.Get()) one(e->OnGoal, &StageProgressBar::OnGoal);
}

void StageProgressBar::OnStart() {
  Show(false);
  Subscribe(true);
}

void StageProgressBar::OnDestroyed() { Subscribe(false); }

void StageProgressBar::Show(bool on) {
  if (engine::SceneObject* b = m_Bar.Get()) b->SetSwitchedOn(on);
}

void StageProgressBar::LayOut() {
  const RunTally* tally = m_RunTally.Get();
  m_LaidOut = tally ? tally->TrackReads() : -1;
  const size_t gates = tally ? tally->Track().GateZ.size() : 0;
  for (size_t i = 0; i < m_GateMarks.size(); ++i) {
    engine::Image* mark = m_GateMarks[i].Get();
    if (!mark) continue;
    mark->Owner().SetSwitchedOn(i < gates);
    // This also guards the tally pointer: without a tally, gates is 0 and the lines below are not
    // reached.
    if (i >= gates) continue;
    if (auto* t = mark->Owner().Find<engine::UiTransform>()) {
      const float x = tally->ProgressAt(tally->Track().GateZ[i]);
      // Both anchors get the same x, so the mark stands at one point and does not stretch.
      t->SetAnchorMin({x, 0.5f});
      t->SetAnchorMax({x, 0.5f});
    }
  }
}

void StageProgressBar::OnLateFrame() {
  const RunTally* tally = m_RunTally.Get();
  if (!tally) return;
  // m_LaidOut starts at -1 and the tally counts from 0, so the first pass lays out even before a
  // stage is read, which switches the marks off.
  if (tally->TrackReads() != m_LaidOut) LayOut();
  const float progress = tally->Progress();
  if (engine::UiTransform* fill = m_Fill.Get()) fill->SetAnchorMax({progress, 1.f});
  if (engine::UiTransform* runner = m_RunnerMark.Get()) {
    runner->SetAnchorMin({progress, 0.5f});
    runner->SetAnchorMax({progress, 0.5f});
  }
  const auto& answers = tally->Answers();
  // Stops at the shorter list: gates beyond the marks made go unshown, and spare marks are left
  // alone.
  for (size_t i = 0; i < m_GateMarks.size() && i < answers.size(); ++i)
    if (engine::Image* mark = m_GateMarks[i].Get())
      mark->SetColor(answers[i] == RunTally::GateAnswer::Right   ? m_RightColor
                     : answers[i] == RunTally::GateAnswer::Wrong ? m_WrongColor
                                                                 : m_OpenColor);
}

}  // namespace game
