/*
 * Ties a component's start and destruction to its entries in UpdateManager's lists. Registration
 * comes before OnBehaviourStart, so a flag changed inside that hook is too late to have effect.
 * Removal likewise comes before OnBehaviourDestory.
 */
#include "game/frame/UpdatableBehaviour.h"

#include <stdexcept>

#include "game/frame/UpdateManager.h"

namespace game {

void UpdatableBehaviour::OnStart() {
  OnStartBase();
  OnBehaviourStart();
}

void UpdatableBehaviour::OnDestroyed() {
  OnDestroyBase();
  OnBehaviourDestory();
}

void UpdatableBehaviour::OnStartBase() {
  if (!m_AddUpdateList && !m_AddFixedUpdateList && !m_AddLateUpdateList) return;
  UpdateManager* manager = UpdateManager::Instance();
  // Throwing here also skips OnBehaviourStart, since OnStart calls it afterwards.
  if (!manager) throw std::runtime_error("'" + Name() + "' cannot register: no UpdateManager");
  if (m_AddUpdateList)
    manager->AddUpdateList(Action::Bind<UpdatableBehaviour>(this, &UpdatableBehaviour::BehaviourUpdate));
  if (m_AddFixedUpdateList)
    manager->AddFixedUpdateList(Action::Bind<UpdatableBehaviour>(this, &UpdatableBehaviour::BehaviourFixedUpdate));
  if (m_AddLateUpdateList)
    manager->AddLateUpdateList(Action::Bind<UpdatableBehaviour>(this, &UpdatableBehaviour::BehaviourLateUpdate));
}

void UpdatableBehaviour::OnDestroyBase() {
  UpdateManager* manager = UpdateManager::Instance();
  if (!manager) return;
  // Removal works by equality, so each Bind must name the same object and method as in
  // OnStartBase; a list without such an entry stays as it is.
  manager->RemoveUpdateList(Action::Bind<UpdatableBehaviour>(this, &UpdatableBehaviour::BehaviourUpdate));
  manager->RemoveFixedUpdateList(Action::Bind<UpdatableBehaviour>(this, &UpdatableBehaviour::BehaviourFixedUpdate));
  manager->RemoveLateUpdateList(Action::Bind<UpdatableBehaviour>(this, &UpdatableBehaviour::BehaviourLateUpdate));
}

}  // namespace game
