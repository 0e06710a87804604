#pragma once
// The engine's runner of routines started on components (Component::StartRoutine).
// Each running routine is a stack (a yielded routine runs nested on top of the one
// that yielded it) waiting for one of: the next frame, a number of game seconds,
// of real seconds, or the next fixed step. ResumeAll, called once per frame after
// the frame pass, advances every routine whose wait is over, except those started
// in this frame. A routine ends when it finishes, throws (logged), is stopped, or
// when its component's object is deactivated or destroyed.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class SceneObject;
class IRoutine;
using RoutineId = uint64_t;

class RoutineScheduler {
 public:
  // fixedSteps: the engine's count of fixed steps taken, read by WaitFixedStep.
  explicit RoutineScheduler(const int64_t& fixedSteps) : m_FixedSteps(fixedSteps) {}
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs routine to its first suspension point; 0 when the owner's object is inactive.
  RoutineId Start(Component& owner, std::shared_ptr<IRoutine> routine);
  void Stop(RoutineId id);
  void StopOwnedBy(const Component& owner);
  void StopOwnedBy(const SceneObject& object);
  void ResumeAll();
  size_t Count() const { return m_Routines.size(); }
  void Clear() { m_Routines.clear(); }

 private:
  struct Running {
    RoutineId Id;
    Ref<Component> Owner;
    std::vector<std::shared_ptr<IRoutine>> Stack;
    enum class Wait { Frame, GameTime, RealTime, FixedStep, Done } Until = Wait::Frame;
    double At = 0.0;
    int64_t StartedFrame = 0;
  };
  bool Advance(Running& r);  // false when finished

  const int64_t& m_FixedSteps;
  std::vector<std::unique_ptr<Running>> m_Routines;
  RoutineId m_NextId = 1;
};

}  // namespace engine
