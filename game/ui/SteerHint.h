#pragma once
// The hint that you steer by dragging: a hand sweeping left and right over the
// screen with "DRAG TO STEER". On the first stage since launch it shows on the
// start screen, stays through the tap that starts the run and goes at the
// first steering input (a finger moving sideways that is not on a button, or
// a steering key). Later it comes back when the runner has reached
// GATES_WITHOUT_STEERING gates (their decision triggers) without being
// steered, and goes again at the next steering input; it is never shown
// after the goal. The hand's sweep runs on real time, so it moves on the
// start screen and during a pause alike.
#include <cstdint>

#include "engine/core/SceneObject.h"
#include "engine/ui/UiTransform.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"

namespace game {

class SteerHint final : public engine::Component {
 public:
  ENGINE_COMPONENT(SteerHint)
  ENGINE_REFERENCES(m_PlayerEvents, m_StageEvents, m_UIEvents, m_Hint, m_Hand)
  static constexpr int32_t GATES_WITHOUT_STEERING = 3;

  void SetPlayerEvents(PlayerEvents* v) { m_PlayerEvents.Reset(v); }
  void SetStageEvents(StageEvents* v) { m_StageEvents.Reset(v); }
  void SetUIEvents(UIEvents* v) { m_UIEvents.Reset(v); }
  void SetHint(engine::SceneObject* v) { m_Hint.Reset(v); }
  void SetHand(engine::UiTransform* v) { m_Hand.Reset(v); }
  // The sweep: how far the hand goes each side of its place (canvas units) and how long one sweep takes.
  void SetSweep(float reach, float seconds) {
    m_Reach = reach;
    m_SweepSeconds = seconds;
  }

  bool IsShown() const;

  uint32_t EnginePhases() const override { return engine::kPhaseLateFrame; }
  void OnStart() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

  // Where the hint stands once the run has started (its offset in canvas
  // units), below the runner, clear of the gates ahead; on the start screen
  // it keeps its authored place.
  void SetRunPlace(glm::vec2 offset) {
    m_RunPlace = offset;
    m_HasRunPlace = true;
  }
  void OnTouchGameStartArea();
  void OnAnswerDecision();
  void OnGoal();

 private:
  void Show(bool on);
  void Subscribe(bool add);
  static bool SteeredThisFrame();

  engine::Ref<PlayerEvents> m_PlayerEvents;
  engine::Ref<StageEvents> m_StageEvents;
  engine::Ref<UIEvents> m_UIEvents;
  engine::Ref<engine::SceneObject> m_Hint;
  engine::Ref<engine::UiTransform> m_Hand;
  float m_Reach = 120.f, m_SweepSeconds = 1.6f;
  float m_HandX = 0.f;  // the hand's authored place
  glm::vec2 m_RunPlace{0.f};
  bool m_HasRunPlace = false;
  float m_Clock = 0.f;
  bool m_IsRunning = false;
  bool m_IsDone = false;  // the goal: no more hints in this stage
  int32_t m_GatesUnsteered = 0;
};

}  // namespace game
