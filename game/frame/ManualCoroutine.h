#pragma once
// A routine stepped by hand (by CoroutineManager's pass) rather than by the
// engine, with nested routines on a stack of its own. It is itself a routine, so
// it can be nested inside another one.
//
// One step (CoroutineUpdate), while not suspended: with an empty stack, set
// IsDone and end; a routine on top is advanced (its yielded value is pushed, or
// it is popped when it finishes) and the loop goes on; a plain value (or
// nothing) on top is popped, becomes Current, and ends the step.
//
// Starting appends it to CoroutineManager's list (nothing is stepped until the
// manager's next pass); stopping empties the stack and removes it. A
// ManualCoroutine that is freed while started removes itself from the list.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace game {

class ManualCoroutine : public engine::Object, public engine::IRoutine {
 public:
  ManualCoroutine();
  explicit ManualCoroutine(std::shared_ptr<engine::IRoutine> coroutine);
  explicit ManualCoroutine(engine::Routine coroutine);
  ~ManualCoroutine() override;

  int32_t Index() const { return m_Index; }
  void SetIndex(int32_t i) { m_Index = i; }
  bool IsDone() const { return m_IsDone; }
  const engine::YieldValue& CurrentValue() const { return m_Current; }
  bool IsStarted() const { return m_IsStarted; }
  void SetIsStarted(bool v) { m_IsStarted = v; }
  bool IsSuspended() const { return m_IsSuspend; }

  void SetCoroutine(std::shared_ptr<engine::IRoutine> coroutine);
  void StartRoutine();
  void ResetAndStartCoroutine(std::shared_ptr<engine::IRoutine> routine);
  void StopRoutine();
  void SuspendCoroutine() { m_IsSuspend = true; }
  void ResumeCoroutine() { m_IsSuspend = false; }
  void CoroutineUpdate();

  // As a routine: one step per advance; yields while not done.
  bool MoveNext() override;
  engine::YieldValue Current() const override { return m_Current; }
  void Reset() override {}

 private:
  int32_t m_Index = 0;
  bool m_IsDone = false;
  engine::YieldValue m_Current;
  std::vector<engine::YieldValue> m_Stack;
  bool m_IsSuspend = false;
  bool m_IsStarted = false;
};

}  // namespace game
