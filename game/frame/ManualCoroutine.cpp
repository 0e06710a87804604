/*
 * Runs nested routines on an explicit stack. An update advances the top entry: a yielded routine
 * is pushed and stepped at once, a finished one is popped so its parent continues, and a plain
 * value ends the update. An empty stack means done. StartRoutine lists the object with
 * CoroutineManager, which drives the updates.
 */
#include "game/frame/ManualCoroutine.h"

#include "game/frame/CoroutineManager.h"

namespace game {

ManualCoroutine::ManualCoroutine() { m_Stack.reserve(5); }

ManualCoroutine::ManualCoroutine(std::shared_ptr<engine::IRoutine> coroutine) : ManualCoroutine() {
  m_Stack.emplace_back(std::move(coroutine));
}

ManualCoroutine::ManualCoroutine(engine::Routine coroutine)
    : ManualCoroutine(
          std::static_pointer_cast<engine::IRoutine>(std::make_shared<engine::Routine>(std::move(coroutine)))) {}

ManualCoroutine::~ManualCoroutine() {
  // Leave the manager's list rather than dangle in it. The look-up stays quiet:
  // a routine outliving its manager is normal at shutdown.
  if (m_IsStarted && engine::Engine::Current()) {
    if (auto* m = engine::Engine::Current()->Scenes().FindLive<CoroutineManager>(true)) {
      // The slot may hold another routine by now, so it is compared before removal.
      if (m->At(m_Index) == this) m->RemoveCoroutineList(m_Index);
    }
  }
}

void ManualCoroutine::SetCoroutine(std::shared_ptr<engine::IRoutine> coroutine) {
  m_Stack.emplace_back(std::move(coroutine));
}

void ManualCoroutine::StartRoutine() {
  if (m_Stack.empty()) return;
  m_Current = engine::YieldValue();
  m_IsDone = false;
  m_IsStarted = true;
  if (CoroutineManager* m = CoroutineManager::Instance()) m->AddCoroutineList(*this);
}

void ManualCoroutine::ResetAndStartCoroutine(std::shared_ptr<engine::IRoutine> routine) {
  if (!m_Stack.empty()) StopRoutine();
  m_Stack.emplace_back(std::move(routine));
  StartRoutine();
}

void ManualCoroutine::StopRoutine() {
  if (!m_IsStarted) return;
  m_Stack.clear();
  if (CoroutineManager* m = CoroutineManager::Instance()) {
    if (m->At(m_Index) == this) m->RemoveCoroutineList(m_Index);
  }
  // Covers the case where no manager, or another slot, kept RemoveCoroutineList from clearing the
  // flag.
  m_IsStarted = false;
}

void ManualCoroutine::CoroutineUpdate() {
  // The flag is read on each turn, so a step that sets it halts the loop with the stack kept.
  while (!m_IsSuspend) {
    if (m_Stack.empty()) {
      m_IsDone = true;
      return;
    }
    if (m_Stack.back().IsRoutine()) {
      // This shared copy keeps the routine alive during its step even if the step clears the
      // stack.
      std::shared_ptr<engine::IRoutine> routine = m_Stack.back().AsRoutine();
      if (routine->MoveNext())
        m_Stack.push_back(routine->Current());
      else
        m_Stack.pop_back();
      continue;
    }
    m_Current = std::move(m_Stack.back());
    m_Stack.pop_back();
    return;
  }
}

bool ManualCoroutine::MoveNext() {
  CoroutineUpdate();
  return !m_IsDone;
}

}  // namespace game
