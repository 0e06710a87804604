#pragma once
// What the runner did in the stage being played, for the progress bar and the
// clear screen's result: how far along the corridor it is, how each gate was
// answered and how many diamonds it picked up. The stage's shape (where the
// runner starts, the gates and the goal stand, along z) is read when the stage
// has been built (SceneEvents.OnLoadCompleted) from TrackSource, and the
// runner's place from RunnerZSource (the application wires both to the running
// scene, so the interface needs nothing of the stage's classes).
//
// An answer belongs to the gate nearest the runner along z when it hits the
// panel. A gate is Right when its first answer was correct and Wrong once a
// wrong panel of it was hit (a later correct answer does not mend it).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "game/data/GameProgressData.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/SceneEvents.h"

namespace game {

struct StageTrack {
  float StartZ = 0.f;
  float GoalZ = 1.f;
  std::vector<float> GateZ;  // in running order
};

class RunTally final : public engine::Component {
 public:
  ENGINE_COMPONENT(RunTally)
  ENGINE_REFERENCES(m_PlayerEvents, m_SceneEvents, m_GameProgressData)
  enum class GateAnswer : int32_t { Open, Right, Wrong };

  static inline std::function<StageTrack()> TrackSource;
  static inline std::function<float()> RunnerZSource;

  void SetPlayerEvents(PlayerEvents* v) { m_PlayerEvents.Reset(v); }
  void SetSceneEvents(SceneEvents* v) { m_SceneEvents.Reset(v); }
  void SetGameProgressData(GameProgressData* v) { m_GameProgressData.Reset(v); }

  const StageTrack& Track() const { return m_Track; }
  // The stage being played (the progress record's stage when it was built:
  // the goal moves the record on to the next one).
  int32_t Stage() const { return m_Stage; }
  const std::vector<GateAnswer>& Answers() const { return m_Answers; }
  // Along the corridor from the start (0) to the goal (1).
  float Progress() const;
  // Where a point along z lies on the same scale.
  float ProgressAt(float z) const;
  int32_t RightFirstTime() const;
  int32_t WrongGates() const;
  int32_t Diamonds() const { return m_Diamonds; }
  // How many times a stage's shape has been read (what follows it lays out anew).
  int32_t TrackReads() const { return m_TrackReads; }

  void OnStart() override;
  void OnDestroyed() override;

  void OnLoadCompleted();
  void OnCorrect();
  void OnIncorrect();
  void OnGetDiamond() { ++m_Diamonds; }

 private:
  int32_t NearestGate() const;
  void Subscribe(bool add);

  engine::Ref<PlayerEvents> m_PlayerEvents;
  engine::Ref<SceneEvents> m_SceneEvents;
  engine::Ref<GameProgressData> m_GameProgressData;
  StageTrack m_Track;
  int32_t m_Stage = 0;
  std::vector<GateAnswer> m_Answers;
  int32_t m_Diamonds = 0;
  int32_t m_TrackReads = 0;
};

}  // namespace game
