#pragma once
// The one object that takes the engine's three per-frame phases and forwards each
// to the callbacks registered for it, first to last:
//   fixed step: set IsFixedUpdate, then the fixed-step list
//   frame:      PauseManager::PlayerPauseUpdate, the frame list, then the routine
//               hook CoroutineUpdate (so manual routines step once per frame,
//               after every updatable object)
//   late:       the late list, then clear IsFixedUpdate
// The lists are plain ordered lists: adding appends (no duplicate check),
// removing takes out the first equal entry. An exception from a callback ends
// that pass; the engine logs it and the next frame starts afresh.
#include <vector>

#include "engine/core/Object.h"
#include "game/frame/Callback.h"
#include "game/frame/MulticastCallback.h"
#include "game/frame/SingletonComponent.h"

namespace game {

class PauseManager;

class UpdateManager final : public SingletonComponent<UpdateManager> {
 public:
  ENGINE_COMPONENT(UpdateManager)

  void AddUpdateList(const Action& action) { m_UpdateList.push_back(action); }
  void AddFixedUpdateList(const Action& action) { m_FixedUpdateList.push_back(action); }
  void AddLateUpdateList(const Action& action) { m_LateUpdateList.push_back(action); }
  void RemoveUpdateList(const Action& action) { RemoveFirst(m_UpdateList, action); }
  void RemoveFixedUpdateList(const Action& action) { RemoveFirst(m_FixedUpdateList, action); }
  void RemoveLateUpdateList(const Action& action) { RemoveFirst(m_LateUpdateList, action); }

  MulticastCallback<>& CoroutineUpdate() { return m_CoroutineUpdate; }
  void SetCoroutineUpdate(const MulticastCallback<>& hook) { m_CoroutineUpdate = hook; }
  bool IsFixedUpdate() const { return m_IsFixedUpdate; }

  // Sizes, for tools and tests.
  size_t UpdateListCount() const { return m_UpdateList.size(); }
  size_t FixedUpdateListCount() const { return m_FixedUpdateList.size(); }
  size_t LateUpdateListCount() const { return m_LateUpdateList.size(); }

  uint32_t EnginePhases() const override {
    return engine::kPhaseFrame | engine::kPhaseFixedStep | engine::kPhaseLateFrame;
  }

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnFixedStep() override;
  void OnLateFrame() override;

 private:
  static void RemoveFirst(std::vector<Action>& list, const Action& action);
  static void CallAll(const std::vector<Action>& list);

  std::vector<Action> m_UpdateList;
  std::vector<Action> m_FixedUpdateList;
  std::vector<Action> m_LateUpdateList;
  engine::Ref<PauseManager> m_PauseManager;
  MulticastCallback<> m_CoroutineUpdate;
  bool m_IsFixedUpdate = false;
};

}  // namespace game
