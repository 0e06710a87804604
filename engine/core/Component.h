#pragma once
// A Component is behaviour or data attached to a SceneObject. The engine drives its
// life cycle:
//   OnCreate      once, when its object is first active in a loaded scene (for a
//              scene load or a copy: after every component of the batch exists)
//   OnEnabled   each time it becomes enabled with its object active
//   OnStart    once, before the first frame in which it is enabled and active;
//              an object that is never active never starts
//   OnFrame / OnFixedStep / OnLateFrame   every frame / fixed step, while enabled
//              and active, only for the phases named by EnginePhases()
//   OnDisabled  when it is disabled, its object deactivated, or before OnDestroyed
//   OnDestroyed  at the end of the frame in which it (or its object) was destroyed,
//              only if it was created
// Once its object is queued for destruction (engine::Destroy, even from its own
// OnCreate), a component is not enabled, started or given a pass again; only
// OnDisabled and OnDestroyed follow.
// Exceptions thrown from any hook are caught by the engine, logged with the
// object and the phase, and end only that call.
//
// A component class must be copyable (objects are copied from templates and live
// objects) and declares ENGINE_COMPONENT(ClassName) to say so. A copy keeps every
// field's value; the Ref members it lists with ENGINE_REFERENCES(...) (see
// ReferenceVisitor.h) are turned to the copy's own objects when they named
// something inside the copied hierarchy.
//
// Enabled lists: a class whose enabled members a system reads every frame (the
// renderers, cameras, lights) joins a ComponentList from its constructors with
// ListWhileEnabled. The component is then in the list exactly while its
// OnEnabled is in effect: added just before OnEnabled, removed just before
// OnDisabled and, whatever the path, when the component is freed. Subclasses
// cannot skip it by overriding the hooks; copies join the same lists.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ReferenceVisitor.h"

namespace engine {

class SceneObject;
class Scene;
class Transform;
class Collider;
struct Collision;
class IRoutine;
class Routine;

enum EnginePhase : uint32_t {
  kPhaseNone = 0,
  kPhaseFrame = 1u << 0,
  kPhaseFixedStep = 1u << 1,
  kPhaseLateFrame = 1u << 2,
};

using RoutineId = uint64_t;

class Component;

// A list of enabled components kept by the engine (see ListWhileEnabled); the
// typed list most users want is engine::Registry<T>.
class ComponentList {
 public:
  ComponentList() = default;
  ComponentList(const ComponentList&) = delete;
  ComponentList& operator=(const ComponentList&) = delete;

 protected:
  ~ComponentList() = default;
  // Appends c; returns its position.
  virtual size_t Insert(Component& c) = 0;
  // Removes the entry at position by moving the last entry there; returns the
  // moved component (nullptr when position was the last).
  virtual Component* Erase(size_t position) = 0;
  // Tells a member it is no longer listed (the list goes away first).
  static void Forget(Component& c, const ComponentList& list);

 private:
  friend class Component;
};

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);  // copies settings, not life-cycle state
  Component& operator=(const Component&) = delete;
  ~Component() override;

  virtual std::unique_ptr<Component> Clone() const = 0;
  // Readable class name for logs.
  std::string TypeName() const;

  SceneObject& Owner() const { return *m_Owner; }
  Transform& GetTransform() const;
  const std::string& Name() const;
  bool HasTag(const std::string& tag) const;

  template <class T>
  T* Find() const;

  bool Enabled() const { return m_Enabled; }
  void SetEnabled(bool enabled);
  bool IsInEffect() const;
  bool IsCreated() const { return m_Created; }
  bool IsStarted() const { return m_Started; }

  // Routines resumed by the engine once per frame after the frame phase; they end
  // when this component's object is deactivated or destroyed. The routine runs to
  // its first suspension point inside this call.
  RoutineId StartRoutine(std::shared_ptr<IRoutine> routine);
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Shows visitor the Ref members to remap in copies (ENGINE_REFERENCES).
  virtual void VisitReferences(ReferenceVisitor&) {}

  // Which of the engine's per-frame phases this component takes.
  virtual uint32_t EnginePhases() const { return kPhaseNone; }

  // Life-cycle hooks.
  virtual void OnCreate() {}
  virtual void OnEnabled() {}
  virtual void OnStart() {}
  virtual void OnFrame() {}
  virtual void OnFixedStep() {}
  virtual void OnLateFrame() {}
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}

  // Physics notifications, delivered after the physics step.
  virtual void OnCollisionBegin(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionEnd(const Collision&) {}
  virtual void OnTriggerBegin(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerEnd(Collider&) {}

 protected:
  // False for components that are always on (a Transform): SetEnabled ignores them.
  virtual bool CanBeDisabled() const { return true; }
  // Joins list while enabled (see the top of this file). Call it from every
  // constructor of the class; joining twice is joining once.
  void ListWhileEnabled(ComponentList& list);

 private:
  friend class SceneObject;
  friend class Engine;
  friend class Scene;
  friend class SceneManager;
  friend class ComponentList;
  friend SceneObject& CopyHierarchy(const SceneObject&, Scene&, SceneObject*);
  friend class HierarchyCopier;
  friend class RoutineScheduler;

  SceneObject* m_Owner = nullptr;
  bool m_Enabled = true;
  bool m_Created = false;
  bool m_EnableCalled = false;  // OnEnabled ran and OnDisabled has not yet
  bool m_Started = false;
  bool m_StartQueued = false;
  bool m_DestroyQueued = false;
  bool m_Destroyed = false;  // OnDestroyed ran

  struct Listing {
    ComponentList* List;
    int64_t Position;  // -1 while not in it
  };
  std::vector<Listing> m_Listings;
  void JoinLists();
  void LeaveLists();

  // The one place each of these hooks is called from, keeping the flags true.
  void RunEnable();   // OnEnabled (if not in effect), then queue Start
  void RunDisable();  // OnDisabled (if OnEnabled is in effect)
  void RunDestroy();  // OnDestroyed (once, if it was created)
};

#define ENGINE_COMPONENT(Class) \
  std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Class>(*this); }

}  // namespace engine
