/*
 * Separates the click from the load. A click loads at once when the save is settled; otherwise it
 * sets m_LoadWhenSaved, and BehaviourUpdate asks each time it runs until the save is settled.
 * Without a SaveDataManager there is nothing to wait for and the load goes ahead.
 */
#include "game/ui/ReloadUI.h"

#include "engine/core/Engine.h"
#include "game/data/SaveDataManager.h"

namespace game {

void ReloadUI::OnBehaviourStart() {
  if (engine::SceneObject* b = m_ReloadButtonObj.Get()) b->SetSwitchedOn(false);
  if (ButtonController* b = m_ButtonController.Get())
    b->OnPointerClickAction += Action::Bind(this, &ReloadUI::OnPointerClick);
  if (StageEvents* e = m_StageEvents.Get()) e->OnGoalSequenceEnd += Action::Bind(this, &ReloadUI::OnGoalSequenceEnd);
}

void ReloadUI::OnBehaviourDestory() {
  if (StageEvents* e = m_StageEvents.Get()) e->OnGoalSequenceEnd -= Action::Bind(this, &ReloadUI::OnGoalSequenceEnd);
}

void ReloadUI::OnGoalSequenceEnd() {
  if (engine::SceneObject* b = m_ReloadButtonObj.Get()) b->SetSwitchedOn(true);
}

void ReloadUI::OnPointerClick() {
  const SaveDataManager* save = SaveDataManager::Instance();
  if (save && !save->IsSaveSettled()) {
    // Further clicks during the wait set the same flag again, so a single load follows.
    m_LoadWhenSaved = true;
    return;
  }
  LoadNextStage();
}

void ReloadUI::BehaviourUpdate() {
  if (!m_LoadWhenSaved) return;
  const SaveDataManager* save = SaveDataManager::Instance();
  if (save && !save->IsSaveSettled()) return;
  // Cleared first, so later updates do not request the load again.
  m_LoadWhenSaved = false;
  LoadNextStage();
}

void ReloadUI::LoadNextStage() {
  engine::SceneManager& scenes = engine::Scenes();
  // A second tap before the load happens would queue the same stage twice.
  if (scenes.HasPendingLoads()) return;
  scenes.RequestLoad(scenes.ActiveSceneName(), engine::LoadMode::Single);
}

}  // namespace game
