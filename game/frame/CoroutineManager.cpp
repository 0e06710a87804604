/*
 * Steps the listed routines and supplies the waits they can yield. A routine enters through
 * ManualCoroutine::StartRoutine, which calls AddCoroutineList, and leaves through
 * RemoveCoroutineList once finished or stopped. The list and the index stored in each routine must
 * agree, so every insertion or move of an entry also sets that index. The fixed-step flag links
 * two hooks: the fixed list raises it, and the next routine pass lets waiters see it before
 * clearing it.
 */
#include "game/frame/CoroutineManager.h"

#include "engine/core/Time.h"
#include "game/frame/UpdateManager.h"

namespace game {
namespace {

class WaitRoutine final : public engine::IRoutine {
 public:
  WaitRoutine(float time, bool realTime) : m_Time(time), m_RealTime(realTime) {}
  bool MoveNext() override {
    // The test precedes the addition and is strict, so even Wait(0) yields once. With a time of
    // 0.1 and steps of 0.04, the sum goes 0.04, 0.08, 0.12 and the fourth call ends the wait.
    if (m_Elapsed > m_Time) return false;
    m_Elapsed += m_RealTime ? engine::Time::RealDelta() : engine::Time::Delta();
    return true;
  }
  engine::YieldValue Current() const override { return {}; }

 private:
  float m_Time;
  bool m_RealTime;
  float m_Elapsed = 0.f;
};

class WaitFixedRoutine final : public engine::IRoutine {
 public:
  explicit WaitFixedRoutine(CoroutineManager& m) : m_Manager(&m) {}
  bool MoveNext() override {
    CoroutineManager* m = m_Manager.Get();
    // Without a manager there is no flag to see, so the routine goes on waiting.
    return !(m && m->IsFixedUpdate());
  }
  engine::YieldValue Current() const override { return {}; }

 private:
  engine::Ref<CoroutineManager> m_Manager;
};

}  // namespace

CoroutineManager::CoroutineManager(const CoroutineManager& other) : SingletonComponent(other) {}

// Null for an index out of range and also for a slot whose routine has been freed, so callers must
// test the result even inside the range.
ManualCoroutine* CoroutineManager::At(int32_t i) const {
  if (i < 0 || i >= Count()) return nullptr;
  return m_CoroutineList[static_cast<size_t>(i)].routine.Get();
}

void CoroutineManager::AddCoroutineList(ManualCoroutine& routine) {
  m_CoroutineList.push_back({engine::Ref<ManualCoroutine>(&routine), nullptr});
  routine.SetIndex(Count() - 1);
}

void CoroutineManager::RemoveCoroutineList(int32_t i) {
  if (m_CoroutineList.empty() || i < 0 || i >= Count()) return;
  // Cleared before the owner is released, so a wrapper destroyed by this removal does not try to
  // remove itself again.
  if (ManualCoroutine* r = At(i)) r->SetIsStarted(false);
  const size_t idx = static_cast<size_t>(i);
  // Hold an owned wrapper until the list is consistent again: freeing it may
  // call back into this manager.
  std::shared_ptr<ManualCoroutine> keep = std::move(m_CoroutineList[idx].owned);
  if (idx + 1 == m_CoroutineList.size()) {
    m_CoroutineList.pop_back();
  } else {
    // Removing slot 1 of A, B, C, D leaves A, D, C, and D's index changes from 3 to 1.
    m_CoroutineList[idx] = std::move(m_CoroutineList.back());
    m_CoroutineList.pop_back();
    if (ManualCoroutine* moved = At(i)) moved->SetIndex(i);
  }
}

void CoroutineManager::CoroutineUpdate() {
  // Count is read afresh on each turn because a step may start or stop routines and so resize the
  // list.
  for (int32_t i = 0; i < Count(); ++i) {
    if (ManualCoroutine* r = At(i)) r->CoroutineUpdate();
    // A finished entry leaves at once; the entry swapped into its slot is
    // looked at next. A freed entry counts as finished.
    if (!m_CoroutineList.empty() && i < Count() && (!At(i) || At(i)->IsDone())) {
      RemoveCoroutineList(i);
      --i;
    }
  }
  // Cleared only after the loop, so all routines waiting for a fixed step see the same flag during
  // this pass.
  m_IsFixedUpdate = false;
}

void CoroutineManager::SuspendAllCoroutine() {
  for (auto& e : m_CoroutineList)
    if (auto* r = e.routine.Get()) r->SuspendCoroutine();
}
void CoroutineManager::ResumeAllCoroutine() {
  for (auto& e : m_CoroutineList)
    if (auto* r = e.routine.Get()) r->ResumeCoroutine();
}

void CoroutineManager::StopAllCoroutine() {
  // StopRoutine removes entries from the member list, so the loop walks a copy. The copy also
  // shares ownership of the wrappers, keeping them alive until all are stopped.
  std::vector<Entry> running = m_CoroutineList;
  for (auto& e : running)
    if (auto* r = e.routine.Get()) r->StopRoutine();
  m_CoroutineList.clear();
}

ManualCoroutine& CoroutineManager::StartExtraCoroutine(std::shared_ptr<engine::IRoutine> routine) {
  auto wrapper = std::make_shared<ManualCoroutine>(std::move(routine));
  wrapper->StartRoutine();  // appends it through Instance(), normally this manager
  if (m_CoroutineList.empty() || m_CoroutineList.back().routine.Get() != wrapper.get()) {
    // Instance() is another manager (this one is a duplicate on its way out):
    // list it here as well, so the wrapper has an owner while it is returned.
    AddCoroutineList(*wrapper);
    wrapper->SetIsStarted(true);
  }
  // This entry now keeps the wrapper alive. The returned reference must not be used after the
  // entry is removed, which happens in the pass where the routine finishes.
  m_CoroutineList.back().owned = wrapper;
  return *wrapper;
}

std::shared_ptr<engine::IRoutine> CoroutineManager::WaitForFixedUpdate() {
  return std::make_shared<WaitFixedRoutine>(*this);
}
std::shared_ptr<engine::IRoutine> CoroutineManager::Wait(float time) {
  return std::make_shared<WaitRoutine>(time, false);
}
std::shared_ptr<engine::IRoutine> CoroutineManager::WaitForRealTime(float time) {
  return std::make_shared<WaitRoutine>(time, true);
}

void CoroutineManager::OnStart() {
  UpdateManager* manager = UpdateManager::Instance();
  if (!manager) return;
  manager->CoroutineUpdate().Subscribe(Action::Bind(this, &CoroutineManager::CoroutineUpdate));
  manager->AddFixedUpdateList(Action::Bind(this, &CoroutineManager::CoroutineFixedUpdate));
  m_Joined = true;
}

void CoroutineManager::OnDestroyed() {
  if (!m_Joined) return;
  if (UpdateManager* manager = UpdateManager::Instance()) {
    manager->CoroutineUpdate().Unsubscribe(Action::Bind(this, &CoroutineManager::CoroutineUpdate));
    manager->RemoveFixedUpdateList(Action::Bind(this, &CoroutineManager::CoroutineFixedUpdate));
  }
}

}  // namespace game
