#pragma once
// Holds every started ManualCoroutine and steps each once per pass, dropping the
// finished ones in the same pass (a swap with the last entry, so Index always
// names an entry's current slot). Its pass runs from UpdateManager's routine
// hook (once per frame, after the frame list); every fixed step sets
// IsFixedUpdate, which each pass clears. Also offers the three waits.
#include <memory>
#include <vector>

#include "game/frame/ManualCoroutine.h"
#include "game/frame/SingletonComponent.h"

namespace game {

class CoroutineManager final : public SingletonComponent<CoroutineManager> {
 public:
  ENGINE_COMPONENT(CoroutineManager)
  CoroutineManager() = default;
  CoroutineManager(const CoroutineManager& other);  // a copy starts with no routines

  void AddCoroutineList(ManualCoroutine& routine);
  void RemoveCoroutineList(int32_t i);
  void RemoveCoroutine(int32_t index) { RemoveCoroutineList(index); }
  void CoroutineUpdate();
  void CoroutineFixedUpdate() { m_IsFixedUpdate = true; }
  void SuspendAllCoroutine();
  void ResumeAllCoroutine();
  void StopAllCoroutine();
  // Wraps the routine in a new ManualCoroutine owned by the manager and starts it.
  ManualCoroutine& StartExtraCoroutine(std::shared_ptr<engine::IRoutine> routine);

  std::shared_ptr<engine::IRoutine> WaitForFixedUpdate();
  std::shared_ptr<engine::IRoutine> Wait(float time);
  std::shared_ptr<engine::IRoutine> WaitForRealTime(float time);

  bool IsFixedUpdate() const { return m_IsFixedUpdate; }
  void SetIsFixedUpdate(bool v) { m_IsFixedUpdate = v; }
  int32_t Count() const { return static_cast<int32_t>(m_CoroutineList.size()); }
  ManualCoroutine* At(int32_t i) const;

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  struct Entry {
    engine::Ref<ManualCoroutine> routine;
    std::shared_ptr<ManualCoroutine> owned;  // set for StartExtraCoroutine's wrappers
  };
  std::vector<Entry> m_CoroutineList;
  bool m_IsFixedUpdate = false;
  bool m_Joined = false;
};

}  // namespace game
