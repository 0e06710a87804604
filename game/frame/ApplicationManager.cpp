/*
 * Joins UpdateManager's frame list while enabled and leaves it when disabled, each time with a
 * freshly built callback that compares equal to the first.
 */
#include "game/frame/ApplicationManager.h"

#include <stdexcept>

#include "engine/core/Input.h"
#include "game/frame/UpdateManager.h"

namespace game {

void ApplicationManager::OnEnabled() {
  UpdateManager* manager = UpdateManager::Instance();
  if (!manager) throw std::runtime_error("ApplicationManager: no UpdateManager to join");
  manager->AddUpdateList(Action::Bind(this, &ApplicationManager::ApplicationManageUpdate));
}

void ApplicationManager::OnDisabled() {
  // With the manager already gone there is no list left to leave, so this passes quietly.
  if (UpdateManager* manager = UpdateManager::Instance())
    manager->RemoveUpdateList(Action::Bind(this, &ApplicationManager::ApplicationManageUpdate));
}

void ApplicationManager::ApplicationManageUpdate() {
  // Escape is read and deliberately ignored: the game has no back action.
  (void)engine::Input::KeyPressed(engine::Key::Escape);
}

}  // namespace game
