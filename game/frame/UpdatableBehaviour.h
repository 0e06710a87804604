#pragma once
// Base of every game component with per-frame work. It never takes the engine's
// frame calls itself: when it starts it registers callbacks of its pass operations
// with UpdateManager (per the three authored flags) and then runs
// OnBehaviourStart; when it is destroyed it removes its entries from all three
// lists (whatever the flags) and then runs OnBehaviourDestory. Registered entries
// are called whether or not the object is active; only destruction removes them.
#include "engine/core/Component.h"
#include "game/frame/IUpdateble.h"

namespace game {

class UpdatableBehaviour : public engine::Component, public IUpdateble {
 public:
  bool AddUpdateList() const { return m_AddUpdateList; }
  void SetAddUpdateList(bool v) { m_AddUpdateList = v; }
  bool AddFixedUpdateList() const { return m_AddFixedUpdateList; }
  void SetAddFixedUpdateList(bool v) { m_AddFixedUpdateList = v; }
  bool AddLateUpdateList() const { return m_AddLateUpdateList; }
  void SetAddLateUpdateList(bool v) { m_AddLateUpdateList = v; }

  void OnBehaviourStart() override = 0;
  void OnBehaviourDestory() override = 0;
  void BehaviourUpdate() override = 0;
  void BehaviourFixedUpdate() override = 0;
  void BehaviourLateUpdate() override = 0;

 protected:
  void OnStartBase();
  void OnDestroyBase();

  // Engine life cycle: start registers, destruction removes.
  void OnStart() override;
  void OnDestroyed() override;

 private:
  bool m_AddUpdateList = true;
  bool m_AddFixedUpdateList = false;
  bool m_AddLateUpdateList = false;
};

}  // namespace game
