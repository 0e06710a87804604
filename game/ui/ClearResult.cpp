/*
 * Turns the stage's tally into a result when the goal event arrives, offers it to the records and
 * fills the panel with it. OnStart hides the panel and subscribes, OnGoal does the rest in one
 * pass, and OnDestroyed takes the subscription back. Without a tally nothing is shown or recorded,
 * while a missing record store or interface element only drops its own part.
 */
#include "game/ui/ClearResult.h"

#include <algorithm>

#include "game/data/InterfaceWords.h"
#include "game/frame/EventLog.h"

#include <nlohmann/json.hpp>

namespace game {

int32_t ClearResult::StarsFor(int32_t wrongGates) {
  // With three stars at most, one wrong gate gives 3 - 1 = 2, and five give -2, which the clamp
  // raises to 1.
  return std::clamp(StageRecords::MAX_STARS - wrongGates, 1, StageRecords::MAX_STARS);
}

void ClearResult::OnStart() {
  if (engine::SceneObject* p = m_Panel.Get()) p->SetSwitchedOn(false);
  // Read while the stage is built, not at its goal.
  if (StageRecords* records = m_StageRecords.Get()) records->FollowQuestionsInPlay();
  if (StageEvents* e = m_StageEvents.Get()) e->OnGoal += Action::Bind(this, &ClearResult::OnGoal);
}

void ClearResult::OnDestroyed() {
  if (StageEvents* e = m_StageEvents.Get()) e->OnGoal -= Action::Bind(this, &ClearResult::OnGoal);
}

void ClearResult::OnGoal() {
  const RunTally* tally = m_RunTally.Get();
  if (!tally) return;
  StageResult result;
  result.Gates = int32_t(tally->Answers().size());
  result.Right = tally->RightFirstTime();
  result.Diamonds = tally->Diamonds();
  result.Stars = StarsFor(tally->WrongGates());
  StageRecords* records = m_StageRecords.Get();
  if (records) records->FollowQuestionsInPlay();
  // Asked before Offer, because afterwards this result may itself be the stored best and a first
  // clear would look like a beaten record.
  const bool hadBest = records && records->Best(tally->Stage()).has_value();
  const bool best = records && records->Offer(tally->Stage(), result);
  const bool newBest = best && hadBest;
  if (engine::SceneObject* p = m_Panel.Get()) p->SetSwitchedOn(true);
  // Both states are written, not just the lit one: a result of 2 switches stars 0 and 1 on and
  // star 2 off.
  for (size_t i = 0; i < m_Stars.size(); ++i)
    if (engine::SceneObject* s = m_Stars[i].Get()) s->SetSwitchedOn(int32_t(i) < result.Stars);
  if (engine::SceneObject* n = m_NewBest.Get()) n->SetSwitchedOn(newBest);
  if (engine::Text* t = m_GatesText.Get())
    t->SetText(InterfaceWords::Fill(
        m_GatesLabel, {{"right", std::to_string(result.Right)}, {"gates", std::to_string(result.Gates)}}));
  if (engine::Text* t = m_DiamondsText.Get())
    t->SetText(InterfaceWords::Fill(m_DiamondsLabel, {{"diamonds", std::to_string(result.Diamonds)}}));
  EventLog::Record("StageResult", {{"stage", tally->Stage()},
                                   {"stars", result.Stars},
                                   {"right", result.Right},
                                   {"gates", result.Gates},
                                   {"diamonds", result.Diamonds},
                                   {"new_best", newBest}});
}

}  // namespace game
