/*
 * Records how each gate of the stage was answered and how far the runner has come. OnLoadCompleted
 * reads the track and opens one answer per gate; until then there are no gates and hits count for
 * nothing. The collision events carry no gate, so the handlers credit the one nearest to the
 * runner's z.
 */
#include "game/ui/RunTally.h"

#include <algorithm>
#include <cmath>

namespace game {

void RunTally::Subscribe(bool add) {
  auto one = [&](ChannelEvent& e, void (RunTally::*m)()) {
    if (add)
      e += Action::Bind(this, m);
    else
      e -= Action::Bind(this, m);
  };
  if (PlayerEvents* e = m_PlayerEvents.Get()) {
    one(e->OnCollideCorrectWall, &RunTally::OnCorrect);
    one(e->OnCollideInCorrectWall, &RunTally::OnIncorrect);
    one(e->OnGetDiamond, &RunTally::OnGetDiamond);
  }
  if (SceneEvents* e = m_SceneEvents.Get()) one(e->OnLoadCompleted, &RunTally::OnLoadCompleted);
}

void RunTally::OnStart() { Subscribe(true); }
void RunTally::OnDestroyed() { Subscribe(false); }

void RunTally::OnLoadCompleted() {
  m_Track = TrackSource ? TrackSource() : StageTrack{};
  // Keeps m_Answers as long as GateZ, since NearestGate's index is used in both.
  m_Answers.assign(m_Track.GateZ.size(), GateAnswer::Open);
  m_Diamonds = 0;
  ++m_TrackReads;
  if (const GameProgressData* p = m_GameProgressData.Get()) m_Stage = p->StageNumber();
}

float RunTally::ProgressAt(float z) const {
  const float length = m_Track.GoalZ - m_Track.StartZ;
  // Written as a negation so that a NaN length also gives 0. A track towards negative z works:
  // start 0, goal -100 and z -25 give 0.25.
  if (!(std::abs(length) > 1e-3f)) return 0.f;
  return std::clamp((z - m_Track.StartZ) / length, 0.f, 1.f);
}

float RunTally::Progress() const { return RunnerZSource ? ProgressAt(RunnerZSource()) : 0.f; }

int32_t RunTally::NearestGate() const {
  if (m_Answers.empty() || !RunnerZSource) return -1;
  const float z = RunnerZSource();
  int32_t best = 0;
  // The strict comparison leaves a tie with the earlier gate: gates at 10 and 20 with the runner
  // at 15 give index 0.
  for (size_t i = 1; i < m_Track.GateZ.size(); ++i)
    if (std::abs(m_Track.GateZ[i] - z) < std::abs(m_Track.GateZ[size_t(best)] - z)) best = int32_t(i);
  return best;
}

void RunTally::OnCorrect() {
  const int32_t g = NearestGate();
  // Only an open gate turns Right, so a correct hit after a wrong one leaves it Wrong.
  if (g >= 0 && m_Answers[size_t(g)] == GateAnswer::Open) m_Answers[size_t(g)] = GateAnswer::Right;
}

void RunTally::OnIncorrect() {
  const int32_t g = NearestGate();
  if (g >= 0) m_Answers[size_t(g)] = GateAnswer::Wrong;
}

int32_t RunTally::RightFirstTime() const {
  return int32_t(std::count(m_Answers.begin(), m_Answers.end(), GateAnswer::Right));
}
int32_t RunTally::WrongGates() const {
  return int32_t(std::count(m_Answers.begin(), m_Answers.end(), GateAnswer::Wrong));
}

}  // namespace game
