/*
 * Steps routines on behalf of components. Start runs a routine to its first wait, and each later
 * ResumeAll checks the owner, then the wait, and passes ready routines to Advance. Advance drives
 * the top of the stack until a routine yields a real wait or the stack is empty. Stopping only
 * marks an entry Done; ResumeAll erases marked entries at its end, so a routine can stop itself or
 * others while the list is being walked.
 */
#include "engine/core/RoutineScheduler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

RoutineId RoutineScheduler::Start(Component& owner, std::shared_ptr<IRoutine> routine) {
  if (!routine) return 0;
  if (!owner.m_Owner || !owner.m_Owner->IsOnInTree()) {
    Log::Warning("Routine not started: scene object '" + (owner.m_Owner ? owner.Name() : std::string("?")) +
                 "' is inactive!");
    return 0;
  }
  auto r = std::make_unique<Running>();
  r->Id = m_NextId++;
  r->Owner.Reset(&owner);
  r->Stack.push_back(std::move(routine));
  r->StartedFrame = Time::FrameNumber();
  // The entry lives on the heap, so ref stays valid if the routine starts others and m_Routines
  // grows.
  Running& ref = *r;
  m_Routines.push_back(std::move(r));
  RoutineId id = ref.Id;
  Advance(ref);
  return id;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& r : m_Routines)
    if (r->Id == id) r->Until = Running::Wait::Done;
}

void RoutineScheduler::StopOwnedBy(const Component& owner) {
  for (auto& r : m_Routines)
    if (r->Owner.Get() == &owner) r->Until = Running::Wait::Done;
}

void RoutineScheduler::StopOwnedBy(const SceneObject& object) {
  for (auto& r : m_Routines) {
    Component* c = r->Owner.Get();
    if (!c || c->m_Owner == &object) r->Until = Running::Wait::Done;
  }
}

bool RoutineScheduler::Advance(Running& r) {
  using Wait = Running::Wait;
  while (r.Until != Wait::Done) {
    if (r.Stack.empty()) {
      r.Until = Wait::Done;
      return false;
    }
    std::shared_ptr<IRoutine> top = r.Stack.back();
    bool more = false;
    try {
      more = top->MoveNext();
    } catch (...) {
      Engine::ReportException(r.Owner.Get(), "coroutine");
      r.Until = Wait::Done;
      return false;
    }
    // Without this return, the wait stored below would overwrite Done and revive the routine.
    if (r.Until == Wait::Done) return false;  // stopped from inside
    // The routine underneath goes on in the same call, so the end of a nested routine costs no
    // extra frame.
    if (!more) {
      r.Stack.pop_back();
      continue;
    }
    YieldValue y = top->Current();
    if (y.IsRoutine()) {
      r.Stack.push_back(y.AsRoutine());
      continue;
    }
    if (auto* w = y.As<WaitSeconds>()) {
      r.Until = Wait::GameTime;
      r.At = static_cast<double>(Time::GameTime()) + w->Seconds;
    } else if (auto* wr = y.As<WaitRealSeconds>()) {
      r.Until = Wait::RealTime;
      r.At = Time::Mutable().RealTime + wr->Seconds;
    } else if (y.As<WaitFixedStep>()) {
      r.Until = Wait::FixedStep;
      // Being ready needs a larger count: a wait begun at step 7 ends once step 8 is taken.
      r.At = static_cast<double>(m_FixedSteps);
    } else {
      r.Until = Wait::Frame;
    }
    return true;
  }
  return false;
}

void RoutineScheduler::ResumeAll() {
  using Wait = Running::Wait;
  // Entries appended during the pass lie beyond n; they had their first step in Start.
  const size_t n = m_Routines.size();
  const int64_t frame = Time::FrameNumber();
  for (size_t i = 0; i < n; ++i) {
    Running* r = m_Routines[i].get();
    if (r->Until == Wait::Done) continue;
    Component* owner = r->Owner.Get();
    // Deactivation ends a routine rather than pausing it; switching the object on again does not
    // bring it back.
    if (!owner || owner->m_DestroyQueued || owner->m_Owner->IsDestroyQueued() || !owner->m_Owner->IsOnInTree()) {
      r->Until = Wait::Done;
      continue;
    }
    if (r->StartedFrame == frame) continue;
    bool ready = false;
    switch (r->Until) {
      case Wait::Frame:
        ready = true;
        break;
      case Wait::GameTime:
        ready = Time::GameTime() >= r->At;
        break;
      case Wait::RealTime:
        ready = Time::Mutable().RealTime >= r->At;
        break;
      case Wait::FixedStep:
        ready = static_cast<double>(m_FixedSteps) > r->At;
        break;
      case Wait::Done:
        break;
    }
    if (ready) Advance(*r);
  }
  std::erase_if(m_Routines, [](auto& r) { return r->Until == Wait::Done; });
}

}  // namespace engine
