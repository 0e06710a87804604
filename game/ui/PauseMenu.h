#pragma once
// The pause of a run: a pause button in a top corner, shown from the start of
// the run (UIEvents.OnTouchGameStartArea) until the goal (StageEvents.OnGoal),
// and the PAUSED overlay with Resume, Restart stage and Settings. The overlay
// is the face of PauseManager's menu pause: it is shown exactly while that
// pause holds, however it began (the button, B or Escape, leaving the game;
// see PauseManager), so game time and physics stand still behind it. Resume
// ends the menu pause; Restart stage ends it and loads the active scene again
// (the stage number only moves at the goal, so the same stage is built, from
// the saved progress); Settings opens the settings panel over the overlay.
// The menu offers itself to PauseManager while the run lasts and withdraws,
// ending its pause, when the goal comes or its scene goes.
#include "engine/core/SceneObject.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"
#include "game/ui/ButtonController.h"

namespace game {

class PauseMenu final : public engine::Component {
 public:
  ENGINE_COMPONENT(PauseMenu)
  ENGINE_REFERENCES(m_UIEvents, m_StageEvents, m_PauseButton, m_Overlay, m_OverlayItems, m_ResumeButton,
                    m_RestartButton, m_SettingsButton, m_SettingsPanel)

  void SetUIEvents(UIEvents* v) { m_UIEvents.Reset(v); }
  void SetStageEvents(StageEvents* v) { m_StageEvents.Reset(v); }
  void SetPauseButton(ButtonController* v) { m_PauseButton.Reset(v); }
  // The overlay's dimming backdrop and, apart from it, its title and buttons.
  void SetOverlay(engine::SceneObject* v) { m_Overlay.Reset(v); }
  void SetOverlayItems(engine::SceneObject* v) { m_OverlayItems.Reset(v); }
  void SetResumeButton(ButtonController* v) { m_ResumeButton.Reset(v); }
  void SetRestartButton(ButtonController* v) { m_RestartButton.Reset(v); }
  void SetSettingsButton(ButtonController* v) { m_SettingsButton.Reset(v); }
  void SetSettingsPanel(engine::SceneObject* v) { m_SettingsPanel.Reset(v); }

  // Late: the keys and leaving the game are read in the frame pass.
  uint32_t EnginePhases() const override { return engine::kPhaseLateFrame; }
  void OnStart() override;
  void OnLateFrame() override;
  void OnDestroyed() override;

  void OnTouchGameStartArea();
  void OnGoal();
  void OnPause();
  void OnResume();
  void OnRestart();
  void OnSettings();

 private:
  void Offer(bool on);

  engine::Ref<UIEvents> m_UIEvents;
  engine::Ref<StageEvents> m_StageEvents;
  engine::Ref<ButtonController> m_PauseButton;
  engine::Ref<engine::SceneObject> m_Overlay;
  engine::Ref<engine::SceneObject> m_OverlayItems;
  engine::Ref<ButtonController> m_ResumeButton;
  engine::Ref<ButtonController> m_RestartButton;
  engine::Ref<ButtonController> m_SettingsButton;
  engine::Ref<engine::SceneObject> m_SettingsPanel;
  bool m_IsOffered = false;
};

}  // namespace game
