/*
 * Keeps the overlay in step with PauseManager's menu pause by asking for it every late frame, not
 * by tracking a paused state here. The button handlers change the pause and then call OnLateFrame
 * themselves, so the overlay follows within the same click. m_IsOffered spans the time from the
 * touch on the start area to the goal or the destruction; outside it OnPause does nothing and the
 * overlay stays off.
 */
#include "game/ui/PauseMenu.h"

#include "engine/core/Engine.h"
#include "game/frame/PauseManager.h"

namespace game {
namespace {
// Removal binds the same menu and method again to find the handler, so both calls must name the
// same pair. An unwired button is skipped.
void OnClick(const engine::Ref<ButtonController>& button, PauseMenu* menu, void (PauseMenu::*method)(), bool add) {
  ButtonController* b = button.Get();
  if (!b) return;
  if (add)
    b->OnPointerClickAction += Action::Bind(menu, method);
  else
    b->OnPointerClickAction -= Action::Bind(menu, method);
}
void SwitchOn(const engine::Ref<engine::SceneObject>& object, bool on) {
  if (engine::SceneObject* o = object.Get(); o && o->IsSwitchedOn() != on) o->SetSwitchedOn(on);
}
}  // namespace

void PauseMenu::OnStart() {
  if (ButtonController* b = m_PauseButton.Get()) b->Owner().SetSwitchedOn(false);
  SwitchOn(m_Overlay, false);
  SwitchOn(m_OverlayItems, false);
  SwitchOn(m_SettingsPanel, false);
  OnClick(m_PauseButton, this, &PauseMenu::OnPause, true);
  OnClick(m_ResumeButton, this, &PauseMenu::OnResume, true);
  OnClick(m_RestartButton, this, &PauseMenu::OnRestart, true);
  OnClick(m_SettingsButton, this, &PauseMenu::OnSettings, true);
  if (UIEvents* e = m_UIEvents.Get()) e->OnTouchGameStartArea += Action::Bind(this, &PauseMenu::OnTouchGameStartArea);
  if (StageEvents* e = m_StageEvents.Get()) e->OnGoal += Action::Bind(this, &PauseMenu::OnGoal);
}

void PauseMenu::OnDestroyed() {
  OnClick(m_PauseButton, this, &PauseMenu::OnPause, false);
  OnClick(m_ResumeButton, this, &PauseMenu::OnResume, false);
  OnClick(m_RestartButton, this, &PauseMenu::OnRestart, false);
  OnClick(m_SettingsButton, this, &PauseMenu::OnSettings, false);
  if (UIEvents* e = m_UIEvents.Get()) e->OnTouchGameStartArea -= Action::Bind(this, &PauseMenu::OnTouchGameStartArea);
  if (StageEvents* e = m_StageEvents.Get()) e->OnGoal -= Action::Bind(this, &PauseMenu::OnGoal);
  Offer(false);
}

void PauseMenu::Offer(bool on) {
  // Withdrawing a second time does nothing, as when the goal came before OnDestroyed.
  if (!on && !m_IsOffered) return;
  PauseManager* pause = PauseManager::Instance();
  if (!pause) return;
  m_IsOffered = on;
  pause->SetMenuPauseOffered(on);
  // Ends a running menu pause too, since the overlay with its Resume button goes away with the
  // offer.
  if (!on && pause->IsMenuPause()) pause->MenuPauseResume();
}

void PauseMenu::OnTouchGameStartArea() {
  if (ButtonController* b = m_PauseButton.Get()) b->Owner().SetSwitchedOn(true);
  Offer(true);
}

void PauseMenu::OnGoal() {
  if (ButtonController* b = m_PauseButton.Get()) b->Owner().SetSwitchedOn(false);
  Offer(false);
  SwitchOn(m_Overlay, false);
  SwitchOn(m_OverlayItems, false);
}

void PauseMenu::OnLateFrame() {
  const PauseManager* pause = PauseManager::Instance();
  const bool shown = m_IsOffered && pause && pause->IsMenuPause();
  SwitchOn(m_Overlay, shown);
  SwitchOn(m_OverlayItems, shown);
  // The settings panel closes with the pause, so the next one does not begin with it open.
  if (!shown) SwitchOn(m_SettingsPanel, false);
}

void PauseMenu::OnPause() {
  if (PauseManager* pause = PauseManager::Instance(); pause && m_IsOffered) pause->MenuPause();
  OnLateFrame();
}

void PauseMenu::OnResume() {
  if (PauseManager* pause = PauseManager::Instance()) pause->MenuPauseResume();
  OnLateFrame();
}

void PauseMenu::OnRestart() {
  engine::SceneManager& scenes = engine::Scenes();
  if (scenes.HasPendingLoads()) return;
  // The pause ends before the load is requested. OnDestroyed would end it as well, but only while
  // PauseManager still has an instance.
  OnResume();
  scenes.RequestLoad(scenes.ActiveSceneName(), engine::LoadMode::Single);
}

void PauseMenu::OnSettings() { SwitchOn(m_SettingsPanel, true); }

}  // namespace game
