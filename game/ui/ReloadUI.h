#pragma once
// The clear screen's reload button: hidden until StageEvents.OnGoalSequenceEnd
// (the end of the victory animation, timed independently of the clear
// animation); a click loads the active scene again by name as a single load,
// which builds the next stage from the progress saved at the goal. A click
// while that save is not yet held by the lasting storage (a browser's storage
// takes a few milliseconds) loads once it is, so leaving the stage never
// outruns its save.
#include "engine/core/SceneObject.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UpdatableBehaviour.h"
#include "game/ui/ButtonController.h"

namespace game {

class ReloadUI final : public UpdatableBehaviour {
 public:
  ENGINE_COMPONENT(ReloadUI)
  ENGINE_REFERENCES(m_StageEvents, m_ButtonController, m_ReloadButtonObj)

  void SetStageEvents(StageEvents* v) { m_StageEvents.Reset(v); }
  void SetButtonController(ButtonController* v) { m_ButtonController.Reset(v); }
  void SetReloadButtonObj(engine::SceneObject* v) { m_ReloadButtonObj.Reset(v); }

  void OnBehaviourStart() override;
  void OnBehaviourDestory() override;
  void BehaviourUpdate() override;
  void BehaviourFixedUpdate() override {}
  void BehaviourLateUpdate() override {}

  void OnGoalSequenceEnd();
  void OnPointerClick();

 private:
  engine::Ref<StageEvents> m_StageEvents;
  engine::Ref<ButtonController> m_ButtonController;
  engine::Ref<engine::SceneObject> m_ReloadButtonObj;
  bool m_LoadWhenSaved = false;

  void LoadNextStage();
};

}  // namespace game
