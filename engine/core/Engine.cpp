/*
 * Runs the component life cycle, the frame loop and object destruction for the one current engine.
 * Creation, start and destruction pass through queues of Refs, so an entry whose target was freed
 * in the meantime reads as null and is skipped. A component goes from CallCreate through RunEnable
 * to the start queue, and RunPendingStarts then enters it in the phase lists that PhasePass walks.
 * Step fixes the order of all this within a frame, and the queues are drained in loops because
 * hooks may queue more work while they run.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Engine* g_Current = nullptr;

// Positions in m_PhaseLists, not the EnginePhase bits: kPhaseLateFrame is bit value 4 but has
// index 2.
enum PhaseIndex { kUpdateIndex = 0, kFixedIndex = 1, kLateIndex = 2 };

std::string Describe(const Component* c) {
  if (!c) return "engine";
  if (!Object::IsAlive(c->InstanceId(), c->Generation())) return "a destroyed component";
  std::string who = c->TypeName();
  return "'" + c->Name() + "' (" + who + ")";
}
}  // namespace

// When this throws for a second engine the destructor does not run, so g_Current still points to
// the first one.
Engine::Engine(EngineSettings settings)
    : m_Settings(settings), m_Scenes(std::make_unique<SceneManager>()), m_Routines(m_FixedSteps) {
  if (g_Current) throw std::logic_error("Only one Engine may run at a time");
  g_Current = this;
  Time::Mutable() = Time::State{};
  Time::Mutable().FixedStep = settings.FixedStep;
  Random::Seed(settings.Seed);
  Input::SetFrame(InputFrame{});
}

// The order matters: UnloadAll runs the destroy hooks while routines, systems, assets and
// Engine::Get() all still work. Systems and assets go only after the scenes, and g_Current is
// cleared last.
Engine::~Engine() {
  m_Scenes->UnloadAll();
  m_Routines.Clear();
  m_Scenes.reset();
  m_Systems.clear();
  m_Assets.Clear();
  g_Current = nullptr;
}

Engine* Engine::Current() { return g_Current; }
Engine& Engine::Get() {
  if (!g_Current) throw std::logic_error("No engine is running");
  return *g_Current;
}
SceneManager& Scenes() { return Engine::Get().Scenes(); }

bool Engine::Guard(const Component* component, const char* phase, const std::function<void()>& fn) {
  try {
    fn();
    return true;
  } catch (...) {
    ReportException(component, phase);
    return false;
  }
}

// Call this only from inside a catch block: the bare throw below rethrows the exception being
// handled, and with none in flight it would end the program.
void Engine::ReportException(const Component* component, const char* phase) {
  std::string what;
  try {
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
    what = "unknown exception";
  }
  Log::Error("Exception in " + Describe(component) + " during " + phase + ": " + what);
}

void Engine::ReportMissing(const Component* component, std::string_view what) {
  Log::Error("Missing object in " + Describe(component) + ": " + std::string(what));
}

// ---- life cycle -------------------------------------------------------------

void Engine::QueueCreate(Component& c) {
  // Inside a batch the component waits for the outermost EndCreateBatch, so its OnCreate can find
  // every other component of the batch. Outside one it wakes before this call returns.
  if (m_CreateBatch > 0)
    m_CreateQueue.emplace_back(&c);
  else
    CallCreate(c);
}

void Engine::EndCreateBatch() {
  if (--m_CreateBatch > 0) return;
  m_CreateBatch = 0;
  // OnCreate may create objects (which queue more); keep going until none are left.
  for (size_t i = 0; i < m_CreateQueue.size(); ++i) {
    // The Ref is copied and the loop goes by index because OnCreate may append to the queue and
    // move its storage.
    Ref<Component> r = m_CreateQueue[i];
    if (Component* c = r.Get()) CallCreate(*c);
  }
  m_CreateQueue.clear();
}

void Engine::CallCreate(Component& c) {
  SceneObject* go = c.m_Owner;
  // A component that fails here is dropped from the queue without being marked created, so it can
  // be queued again once its object is active.
  if (!go || !go->IsLive() || c.m_DestroyQueued || !go->IsOnInTree()) return;
  Ref<Component> self(&c);
  if (!c.m_Created) {
    c.m_Created = true;
    Guard(&c, "OnCreate", [&] { c.OnCreate(); });
    // OnCreate may have led to this component being freed; c must not be touched unless the Ref
    // still holds.
    if (!self) return;
  }
  // Also reached by a component created earlier whose object is active again: it skips OnCreate
  // and is only enabled.
  if (c.IsInEffect()) c.RunEnable();
}

void Engine::QueueStart(Component& c) {
  if (c.m_Started || c.m_StartQueued) return;
  c.m_StartQueued = true;
  m_StartQueue.emplace_back(&c);
}

void Engine::RunPendingStarts() {
  while (!m_StartQueue.empty()) {
    // The queue is taken out before it is walked, so a start queued by an OnStart goes into a
    // fresh one and the outer loop runs it in this same call.
    auto queue = std::move(m_StartQueue);
    m_StartQueue.clear();
    for (auto& r : queue) {
      Component* c = r.Get();
      if (!c) continue;
      // Cleared before the checks, so a component skipped now because it is not in effect can be
      // queued again when it is next enabled.
      c->m_StartQueued = false;
      if (c->m_Started || !c->m_Created || !c->IsInEffect()) continue;
      c->m_Started = true;
      // EnginePhases() is asked only here, so a later change in its answer has no effect. A result
      // of 5 (kPhaseFrame | kPhaseLateFrame) enters the component in lists 0 and 2. This comes
      // before OnStart, so a component whose OnStart throws still gets its passes.
      uint32_t phases = c->EnginePhases();
      if (phases & kPhaseFrame) m_PhaseLists[kUpdateIndex].emplace_back(c);
      if (phases & kPhaseFixedStep) m_PhaseLists[kFixedIndex].emplace_back(c);
      if (phases & kPhaseLateFrame) m_PhaseLists[kLateIndex].emplace_back(c);
      Guard(c, "OnStart", [&] { c->OnStart(); });
    }
  }
}

void Engine::QueueDestroy(SceneObject& go) {
  // The whole subtree is flagged at once but only its root is queued. A later Destroy on a flagged
  // descendant returns here, since it will go with the root.
  if (go.m_DestroyQueued) return;
  std::vector<SceneObject*> stack{&go};
  while (!stack.empty()) {
    SceneObject* g = stack.back();
    stack.pop_back();
    g->m_DestroyQueued = true;
    for (auto* ch : g->m_Children) stack.push_back(ch);
  }
  m_DestroyObjects.emplace_back(&go);
}

void Engine::QueueDestroy(Component& c) {
  if (c.m_DestroyQueued) return;
  if (&c == &c.Owner().GetTransform()) {
    Log::Error("A Transform cannot be destroyed on its own; destroy its object instead");
    return;
  }
  c.m_DestroyQueued = true;
  ++c.Owner().m_ComponentsVersion;
  m_DestroyComponents.emplace_back(&c);
}

void Engine::RunEndOfFrameDestruction() {
  // Hooks run below may destroy further objects or components; the loop repeats until both queues
  // stay empty, so those go in this frame too.
  while (!m_DestroyObjects.empty() || !m_DestroyComponents.empty()) {
    auto comps = std::move(m_DestroyComponents);
    m_DestroyComponents.clear();
    for (auto& r : comps) {
      Component* c = r.Get();
      if (!c) continue;
      StopRoutines(*c);
      c->RunDisable();
      // Either hook can free the component, hence the Ref is checked again after each. The erase
      // below is what frees it, as the object owns its components.
      if (r) c->RunDestroy();
      if (Component* still = r.Get()) {
        SceneObject* owner = still->m_Owner;
        std::erase_if(owner->m_Components, [&](auto& p) { return p.get() == still; });
        ++owner->m_ComponentsVersion;
      }
    }
    auto objs = std::move(m_DestroyObjects);
    m_DestroyObjects.clear();
    std::vector<SceneObject*> live;
    for (auto& r : objs)
      if (SceneObject* g = r.Get()) live.push_back(g);
    DestroyNow(live);
  }
}

void Engine::DestroyNow(std::vector<SceneObject*> roots) {
  // Collect every subtree first (parents before children), run the hooks, then free.
  std::vector<Ref<SceneObject>> all;
  for (SceneObject* root : roots) {
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
      SceneObject* g = stack.back();
      stack.pop_back();
      g->m_DestroyQueued = true;
      all.emplace_back(g);
      // Children are pushed in reverse so they pop in sibling order: for a root with children A
      // and B the list becomes root, A, B.
      for (auto it = g->m_Children.rbegin(); it != g->m_Children.rend(); ++it) stack.push_back(*it);
    }
  }
  for (auto& r : all) {
    SceneObject* g = r.Get();
    if (!g) continue;
    StopRoutinesOf(*g);
    // The size is read anew on each turn because a hook may add components to this object, and
    // these get their hooks too.
    for (size_t i = 0; i < g->m_Components.size(); ++i) {
      Component* c = g->m_Components[i].get();
      Ref<Component> cr(c);
      c->RunDisable();
      if (cr) c->RunDestroy();
      if (!r) break;
    }
  }
  // Backwards, so children are freed before their parents. An object listed twice, as when both it
  // and its parent were queued, has a null Ref the second time.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    SceneObject* g = it->Get();
    if (!g) continue;
    if (g->m_Scene && g->m_Scene->IsLoaded()) NotifyFreed(*g);
    // Collected children have already removed themselves, so what is left was parented here by a
    // hook since; it must not keep a pointer to a freed parent.
    for (auto* ch : std::vector<SceneObject*>(g->m_Children)) ch->m_Parent = nullptr;
    g->m_Children.clear();
    if (g->m_Parent) std::erase(g->m_Parent->m_Children, g);
    g->m_Parent = nullptr;
    // A scene being unloaded frees all its objects at once when its hooks are done.
    if (g->m_Scene && !g->m_Scene->m_Unloading) g->m_Scene->Release(*g);  // frees it
  }
}

void Engine::NotifyFreed(SceneObject& go) {
  for (auto& s : m_Systems) s->OnObjectFreed(go);
}

// ---- the frame ----------------------------------------------------------------

void Engine::PhasePass(uint32_t phase, const char* name) {
  int idx = phase == kPhaseFrame ? kUpdateIndex : phase == kPhaseFixedStep ? kFixedIndex : kLateIndex;
  auto& list = m_PhaseLists[idx];
  bool dead = false;
  // The count is fixed on entry, so a component added during the pass waits for the next one; the
  // second test covers a list that shrinks meanwhile.
  const size_t n = list.size();
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i].Get();
    if (!c) {
      dead = true;
      continue;
    }
    // A component not in effect keeps its place in the list, so it resumes its passes when enabled
    // again without another OnStart.
    if (!c->IsInEffect()) continue;
    try {
      if (idx == kUpdateIndex)
        c->OnFrame();
      else if (idx == kFixedIndex)
        c->OnFixedStep();
      else
        c->OnLateFrame();
    } catch (...) {
      ReportException(c, name);
    }
  }
  if (dead) std::erase_if(list, [](const Ref<Component>& r) { return !r; });
}

void Engine::Step(float realDeltaSeconds) {
  auto& t = Time::Mutable();
  // Written as a negated test so that NaN, like a negative time, becomes 0.
  if (!(realDeltaSeconds >= 0.f)) realDeltaSeconds = 0.f;
  // With the default cap a 1 s frame advances RealTime by 1 s but RealDelta by only a third of a
  // second.
  float unscaled = std::min(realDeltaSeconds, m_Settings.MaxFrameTime);
  t.FrameNumber++;
  t.RealTime += realDeltaSeconds;
  t.RealDelta = unscaled;
  t.Delta = unscaled * t.Scale;
  t.Time += t.Delta;

  for (auto& s : m_Systems) {
    try {
      s->BeforeFrame();
    } catch (...) {
      ReportException(nullptr, "BeforeFrame");
    }
  }
  RunPendingStarts();

  if (t.Scale > 0.f) {
    // At a step of 0.02 s and scale 1, a 0.05 s frame on an empty accumulator runs two steps and
    // leaves 0.01, giving a blend of 0.5. At scale 0 the accumulator is left alone, so the blend
    // holds still during a pause.
    m_Accumulator += t.Delta;
    int32_t steps = 0;
    const float h = t.FixedStep;
    // A small tolerance keeps 0.1 s of frames from yielding 4.999 steps.
    while (m_Accumulator + h * 1e-4f >= h && steps < m_Settings.MaxFixedStepsPerFrame) {
      t.InFixedStep = true;
      t.FixedTime += h;
      for (auto& s : m_Systems) {
        try {
          s->BeforeFixedPass();
        } catch (...) {
          ReportException(nullptr, "BeforeFixedPass");
        }
      }
      PhasePass(kPhaseFixedStep, "OnFixedStep");
      for (auto& s : m_Systems) {
        try {
          s->AfterFixedPass(h);
        } catch (...) {
          ReportException(nullptr, "physics step");
        }
      }
      t.InFixedStep = false;
      m_Accumulator -= h;
      ++steps;
      ++m_FixedSteps;
      // What a step created is started before the next step, so it can take part in that one.
      RunPendingStarts();
    }
    // Time the step cap left over is dropped down to one step, so a slow frame does not pile up
    // work for later ones: 0.333 s at 0.02 runs 8 steps, leaves about 0.173 and keeps 0.02.
    if (steps == m_Settings.MaxFixedStepsPerFrame && m_Accumulator > h) m_Accumulator = h;
    // The tolerance can let a step run slightly early and leave the accumulator just below zero.
    if (m_Accumulator < 0.f) m_Accumulator = 0.f;
  }
  const float blend = t.FixedStep > 0.f ? std::clamp(m_Accumulator / t.FixedStep, 0.f, 1.f) : 0.f;
  for (auto& s : m_Systems) {
    try {
      s->BeforeFramePass(blend);
    } catch (...) {
      ReportException(nullptr, "BeforeFramePass");
    }
  }

  PhasePass(kPhaseFrame, "OnFrame");
  m_Routines.ResumeAll();
  // Components created in OnFrame or by a routine start here and get OnLateFrame in this frame,
  // but their first OnFrame in the next.
  RunPendingStarts();
  PhasePass(kPhaseLateFrame, "OnLateFrame");
  for (auto& s : m_Systems) {
    try {
      s->AfterLatePass();
    } catch (...) {
      ReportException(nullptr, "AfterLatePass");
    }
  }
  RunEndOfFrameDestruction();
  m_Scenes->ProcessPendingLoads();
}

// ---- routines -----------------------------------------------------------------

RoutineId Engine::StartRoutine(Component& owner, std::shared_ptr<IRoutine> routine) {
  return m_Routines.Start(owner, std::move(routine));
}
void Engine::StopRoutine(RoutineId id) { m_Routines.Stop(id); }
void Engine::StopRoutines(const Component& owner) { m_Routines.StopOwnedBy(owner); }
void Engine::StopRoutinesOf(const SceneObject& owner) { m_Routines.StopOwnedBy(owner); }

// ---- conveniences ---------------------------------------------------------------

namespace {
SceneObject& InstantiateIn(const SceneObject& original, Transform* parent, const glm::vec3* position,
                           const glm::quat* rotation) {
  Engine& e = Engine::Get();
  // A parent decides the scene; the active scene is used only for a copy without one.
  Scene* scene = parent ? parent->Owner().GetScene() : e.Scenes().ActiveScene();
  // At shutdown there is no active scene: a copy made by a destroy hook then
  // goes to the keep-alive scene, which is unloading too, so it never wakes.
  if (!scene && e.Scenes().IsUnloading()) scene = &e.Scenes().KeepAliveScene();
  if (!scene) throw std::logic_error("Spawn: no scene is loaded");
  // One batch: the copy is placed before any of its components wakes.
  e.BeginCreateBatch();
  SceneObject& copy = CopyHierarchy(original, *scene, parent ? &parent->Owner() : nullptr);
  // rotation is read whenever position is set, so callers pass both or neither, as the two Spawn
  // overloads do.
  if (position) copy.GetTransform().SetPose(*position, *rotation);
  e.EndCreateBatch();
  return copy;
}
}  // namespace

SceneObject& Spawn(const SceneObject& original, Transform* parent) {
  return InstantiateIn(original, parent, nullptr, nullptr);
}

SceneObject& Spawn(const SceneObject& original, Transform* parent, glm::vec3 position, glm::quat rotation) {
  return InstantiateIn(original, parent, &position, &rotation);
}

void Destroy(SceneObject& obj) { Engine::Get().QueueDestroy(obj); }
void Destroy(Component& component) { Engine::Get().QueueDestroy(component); }

}  // namespace engine
