#pragma once
// A Component is behaviour or data attached to a GameObject. The engine drives its
// life cycle:
//   Awake      once, when its object is first active in a loaded scene (for a
//              scene load or a copy: after every component of the batch exists)
//   OnEnable   each time it becomes enabled with its object active
//   Start      once, before the first frame in which it is enabled and active;
//              an object that is never active never starts
//   Update / FixedUpdate / LateUpdate   every frame / fixed step, while enabled
//              and active, only for the phases named by EnginePhases()
//   OnDisable  when it is disabled, its object deactivated, or before OnDestroy
//   OnDestroy  at the end of the frame in which it (or its object) was destroyed,
//              only if it was awake
// Exceptions thrown from any hook are caught by the engine, logged with the
// object and the phase, and end only that call.
//
// A component class must be copyable (objects are copied from templates and live
// objects) and declares ENGINE_COMPONENT(ClassName) to say so.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Scene;
class Transform;
class Collider;
struct Collision;

enum EnginePhase : uint32_t {
  kPhaseNone = 0,
  kPhaseUpdate = 1u << 0,
  kPhaseFixedUpdate = 1u << 1,
  kPhaseLateUpdate = 1u << 2,
};

using RoutineId = uint64_t;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);  // copies settings, not life-cycle state
  Component& operator=(const Component&) = delete;
  ~Component() override;

  virtual std::unique_ptr<Component> Clone() const = 0;
  // Readable class name for logs.
  std::string TypeName() const;

  GameObject& GetGameObject() const { return *m_GameObject; }
  Transform& GetTransform() const;
  const std::string& Name() const;
  bool CompareTag(const std::string& tag) const;

  template <class T>
  T* GetComponent() const;

  bool Enabled() const { return m_Enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool IsAwake() const { return m_Awake; }
  bool IsStarted() const { return m_Started; }

  // Routines resumed by the engine once per frame after the frame phase; they end
  // when this component's object is deactivated or destroyed. The routine runs to
  // its first suspension point inside this call.
  RoutineId StartCoroutine(std::shared_ptr<IEnumerator> routine);
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Which of the engine's per-frame phases this component takes.
  virtual uint32_t EnginePhases() const { return kPhaseNone; }

  // Life-cycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics notifications, delivered after the physics step.
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

 protected:
  // False for components that are always on (a Transform): SetEnabled ignores them.
  virtual bool CanBeDisabled() const { return true; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class Scene;
  friend class SceneManager;
  friend GameObject& CopyHierarchy(const GameObject&, Scene&, GameObject*);

  GameObject* m_GameObject = nullptr;
  bool m_Enabled = true;
  bool m_Awake = false;
  bool m_EnableCalled = false;  // OnEnable ran and OnDisable has not yet
  bool m_Started = false;
  bool m_StartQueued = false;
  bool m_DestroyQueued = false;
  bool m_Destroyed = false;     // OnDestroy ran

  // The one place each of these hooks is called from, keeping the flags true.
  void RunEnable();   // OnEnable (if not in effect), then queue Start
  void RunDisable();  // OnDisable (if OnEnable is in effect)
  void RunDestroy();  // OnDestroy (once, if it was awake)
};

#define ENGINE_COMPONENT(Class) \
  std::unique_ptr<::engine::Component> Clone() const override { return std::make_unique<Class>(*this); }

}  // namespace engine
