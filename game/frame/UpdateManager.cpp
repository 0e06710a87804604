#include "game/frame/UpdateManager.h"

#include <algorithm>
#include <stdexcept>

#include "game/frame/PauseManager.h"

namespace game {

void UpdateManager::OnStart() { m_PauseManager = PauseManager::Instance(); }

void UpdateManager::RemoveFirst(std::vector<Action>& list, const Action& action) {
  auto it = std::find(list.begin(), list.end(), action);
  if (it != list.end()) list.erase(it);
}

void UpdateManager::CallAll(const std::vector<Action>& list) {
  // Index loop with a live bound: lists do not change during a pass, but if a
  // callback ever does change one this stays in range.
  for (size_t i = 0; i < list.size(); ++i) list[i]();
}

void UpdateManager::OnFixedStep() {
  m_IsFixedUpdate = true;
  CallAll(m_FixedUpdateList);
}

void UpdateManager::OnFrame() {
  PauseManager* pause = m_PauseManager.Get();
  if (!pause) throw std::runtime_error("UpdateManager: no PauseManager to consult");
  pause->PlayerPauseUpdate();
  CallAll(m_UpdateList);
  if (m_CoroutineUpdate.HasListeners()) m_CoroutineUpdate.Invoke();
}

void UpdateManager::OnLateFrame() {
  CallAll(m_LateUpdateList);
  m_IsFixedUpdate = false;
}

}  // namespace game
