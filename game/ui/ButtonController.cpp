/*
 * Turns a press into callbacks using two pieces of state: the manager's active button, which
 * decides whose events count, and this button's own finger count. OnPress claims the manager and
 * counts up, OnClick only checks the claim, and OnPointerExit counts down and gives the claim
 * back. Hover end and disabling both go through OnPointerExit.
 */
#include "game/ui/ButtonController.h"

namespace game {

void ButtonController::OnStart() { m_ButtonManager.Reset(ButtonManager::Instance()); }

void ButtonController::OnDisabled() { OnPointerExit(); }

void ButtonController::Raise(const MulticastCallback<>& plain, const MulticastCallback<int32_t>& numbered) const {
  if (m_iButtonNum == UNNUMBERED) {
    if (plain.HasListeners()) plain.Invoke();
  } else if (numbered.HasListeners()) {
    numbered.Invoke(m_iButtonNum);
  }
}

void ButtonController::OnPress(const engine::PointerEvent&) {
  ButtonManager* manager = m_ButtonManager.Get();
  if (!manager) return;
  ButtonController* active = manager->ActiveButton();
  // The active button itself passes, so a second finger on it is still counted: two presses bring
  // m_TouchCount to 2, and it then takes two exits to free the manager.
  if (active && active != this) return;
  if (!IsButtonEnable()) return;
  ++m_TouchCount;
  manager->SetActiveButton(this);
  if (m_TouchCount > 1) return;
  if (PressFeedback) PressFeedback();
  Raise(OnPointerDownAction, OnPointerDownAction_num);
}

void ButtonController::OnClick(const engine::PointerEvent&) {
  ButtonManager* manager = m_ButtonManager.Get();
  if (!manager || manager->ActiveButton() != this || m_TouchCount > 1) return;
  Raise(OnPointerClickAction, OnPointerClickAction_num);
}

void ButtonController::OnPointerExit() {
  // Only a button that never started looks the manager up; one whose manager
  // has gone (the scene is unloading) has nothing to release.
  if (!IsStarted() && !m_ButtonManager.Get()) m_ButtonManager.Reset(ButtonManager::Instance());
  ButtonManager* manager = m_ButtonManager.Get();
  if (!manager || manager->ActiveButton() != this) return;
  // The count before the decrement decides: 2 becomes 1 and the button stays active, 1 becomes 0
  // and it is released.
  const int32_t before = m_TouchCount--;
  if (before != 1) return;
  // Freed before the callbacks run, so a listener already finds no active button.
  manager->SetActiveButton(nullptr);
  Raise(OnPointerExitAction, OnPointerExitAction_num);
}

void ButtonController::OnHoverEnd(const engine::PointerEvent&) { OnPointerExit(); }
void ButtonController::OnRelease(const engine::PointerEvent&) {}
void ButtonController::OnHoverBegin(const engine::PointerEvent&) {}

void ButtonController::CollectDebugView(DebugViewAttribute& view) const { view.Field("m_TouchCount", m_TouchCount); }

void ButtonManager::CollectDebugView(DebugViewAttribute& view) const {
  view.Reference("m_ActiveButton", m_ActiveButton.Get());
}

}  // namespace game
