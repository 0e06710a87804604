#pragma once
// The main loop. One Engine exists while the game (or a test) runs; hosts create
// it, feed input and call Step once per frame. Per frame:
//   1. pending starts
//   2. zero or more fixed steps (accumulator of scaled time; the fixed step
//      length a setting; at most maxFixedStepsPerFrame; none at time scale 0):
//      every system's BeforeFixedPass, the OnFixedStep pass, then every
//      system's AfterFixedPass (physics steps and delivers its notifications);
//      then every system's BeforeFramePass with the share of a step left over
//      (physics draws interpolated bodies between their last two steps)
//   3. OnFrame pass
//   4. routines resumed (RoutineScheduler)
//   5. OnLateFrame pass, systems' AfterLatePass
//   6. end-of-frame destruction
//   7. pending scene loads
// Exceptions from any component hook, routine or system are caught, logged with
// the object and the phase, and the loop goes on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Asset.h"
#include "engine/core/RoutineScheduler.h"

namespace engine {

class Component;
class SceneObject;
class SceneManager;
class Transform;

struct EngineSettings {
  float FixedStep = 0.02f;  // the start value; Time::SetFixedStep changes it at run time
  int32_t MaxFixedStepsPerFrame = 8;
  float MaxFrameTime = 1.f / 3.f;  // a longer real frame counts as this long
  uint32_t Seed = 0;
  // The host steps by a fixed frame time (headless, offscreen, a given frame
  // time): work that would finish on a worker "whenever" finishes at a fixed
  // point instead (a text request is complete at its first poll), so the same
  // flags give the same run.
  bool FixedFrames = false;
};

// An engine service driven by the loop (physics world, renderer, audio mixer).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeforeFrame() {}
  // At the start of each fixed step, before its OnFixedStep pass.
  virtual void BeforeFixedPass() {}
  virtual void AfterFixedPass(float /*fixedDeltaTime*/) {}
  // Once a frame after its fixed steps, before the OnFrame pass: blend is how
  // far the frame's time has got into the next fixed step (0 to 1).
  virtual void BeforeFramePass(float /*blend*/) {}
  virtual void AfterLatePass() {}
  // An object of a loaded scene is about to be freed.
  virtual void OnObjectFreed(SceneObject&) {}
};

class Engine {
 public:
  explicit Engine(EngineSettings settings = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine* Current();
  static Engine& Get();  // throws when no engine runs

  SceneManager& Scenes() { return *m_Scenes; }
  Assets& SharedAssets() { return m_Assets; }
  const EngineSettings& Settings() const { return m_Settings; }

  // One frame of realDeltaSeconds of real time.
  void Step(float realDeltaSeconds);
  int64_t FixedStepCount() const { return m_FixedSteps; }
  // Asks the host to end the run after the current frame (a bot that has
  // played what it was asked to, a tool that has what it came for).
  void RequestStop() { m_StopRequested = true; }
  bool StopRequested() const { return m_StopRequested; }

  template <class S>
  S* GetSystem() const {
    for (auto& s : m_Systems)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }
  template <class S, class... Args>
  S& AddSystem(Args&&... args) {
    auto s = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *s;
    m_Systems.push_back(std::move(s));
    return ref;
  }

  // Runs fn, catching and logging anything it throws as "<phase>" of component.
  static bool Guard(const Component* component, const char* phase, const std::function<void()>& fn);
  static void ReportException(const Component* component, const char* phase);
  // An object the component needs is not there: an error naming the component
  // and what it misses ("Missing object in 'GameInit' (GameInit): no
  // QuizGenerator in the scene; ..."). The caller goes on without it.
  static void ReportMissing(const Component* component, std::string_view what);

  // --- used by the core's own classes ---
  void QueueCreate(Component& c);
  void BeginCreateBatch() { ++m_CreateBatch; }
  void EndCreateBatch();
  void QueueStart(Component& c);
  void QueueDestroy(SceneObject& go);
  void QueueDestroy(Component& c);
  void RunPendingStarts();
  void RunEndOfFrameDestruction();
  // Destroys at once, running OnDisabled/OnDestroyed (scene unload, shutdown).
  void DestroyNow(std::vector<SceneObject*> objects);
  void NotifyFreed(SceneObject& go);
  RoutineId StartRoutine(Component& owner, std::shared_ptr<IRoutine> routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(const Component& owner);
  void StopRoutinesOf(const SceneObject& owner);
  size_t RunningRoutineCount() const { return m_Routines.Count(); }

 private:
  void PhasePass(uint32_t phase, const char* name);
  void CallCreate(Component& c);

  EngineSettings m_Settings;
  std::unique_ptr<SceneManager> m_Scenes;
  Assets m_Assets;
  std::vector<std::unique_ptr<EngineSystem>> m_Systems;

  int32_t m_CreateBatch = 0;
  std::vector<Ref<Component>> m_CreateQueue;
  std::vector<Ref<Component>> m_StartQueue;
  std::vector<Ref<SceneObject>> m_DestroyObjects;
  std::vector<Ref<Component>> m_DestroyComponents;
  std::vector<Ref<Component>> m_PhaseLists[3];

  float m_Accumulator = 0.f;
  int64_t m_FixedSteps = 0;
  bool m_StopRequested = false;
  RoutineScheduler m_Routines;  // after m_FixedSteps, which it reads
};

// Conveniences on the current engine.
SceneObject& Spawn(const SceneObject& original, Transform* parent = nullptr);
SceneObject& Spawn(const SceneObject& original, Transform* parent, glm::vec3 position, glm::quat rotation);
void Destroy(SceneObject& obj);
void Destroy(Component& component);
SceneManager& Scenes();

}  // namespace engine
