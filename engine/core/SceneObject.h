#pragma once
// A scene object: a name, a tag, a layer, an active flag, a Transform and the
// components attached to it. SceneObjects are owned by their Scene (or by a
// template's private scene) and referred to elsewhere by Ref<SceneObject>.
// Create them through Scene::CreateObject or engine::Spawn, remove
// them through engine::Destroy (deferred to the end of the frame).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class SceneObject final : public Object {
 public:
  SceneObject(std::string name, Scene* scene);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return m_Name; }
  void SetName(std::string name) { m_Name = std::move(name); }
  const std::string& Tag() const { return m_Tag; }
  void SetTag(std::string tag) { m_Tag = std::move(tag); }
  bool HasTag(std::string_view tag) const { return m_Tag == tag; }
  int32_t Layer() const { return m_Layer; }
  void SetLayer(int32_t layer) { m_Layer = layer; }

  bool IsSwitchedOn() const { return m_IsSwitchedOn; }
  bool IsOnInTree() const;
  void SetSwitchedOn(bool active);

  Transform& GetTransform() const { return *m_Transform; }
  Scene* GetScene() const { return m_Scene; }
  // In a loaded scene (not a template's prototype).
  bool IsLive() const;
  // Destroy was called; the object goes at the end of the frame.
  bool IsDestroyQueued() const { return m_DestroyQueued; }

  SceneObject* Parent() const { return m_Parent; }
  const std::vector<SceneObject*>& Children() const { return m_Children; }

  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  Component& AddCopy(const Component& original);

  template <class T>
  T* Find() const {
    for (auto& c : m_Components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_DestroyQueued) return t;
    return nullptr;
  }
  template <class T>
  void FindAll(std::vector<T*>& out) const {
    for (auto& c : m_Components)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_DestroyQueued) out.push_back(t);
  }
  template <class T>
  T* FindInTree(bool includeSwitchedOff = false) const {
    if (!includeSwitchedOff && !IsOnInTree()) return nullptr;
    if (auto* t = Find<T>()) return t;
    for (auto* child : m_Children)
      if (auto* t = child->FindInTree<T>(includeSwitchedOff)) return t;
    return nullptr;
  }
  template <class T>
  void FindAllInTree(std::vector<T*>& out, bool includeSwitchedOff = false) const {
    if (!includeSwitchedOff && !IsOnInTree()) return;
    FindAll<T>(out);
    for (auto* child : m_Children) child->FindAllInTree<T>(out, includeSwitchedOff);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }
  // Changes whenever a component is added, or queued for destruction and removed.
  uint64_t ComponentsVersion() const { return m_ComponentsVersion; }

 private:
  friend class Transform;
  friend class Scene;
  friend class SceneManager;
  friend class Engine;
  friend class Component;
  friend SceneObject& CopyHierarchy(const SceneObject&, Scene&, SceneObject*);
  friend class HierarchyCopier;

  void Attach(std::unique_ptr<Component> c);
  void SetParentInternal(SceneObject* parent);
  // Runs the activation hooks for this subtree after its active state changed.
  void PropagateActive(bool wasActive);
  void ActivateComponents();
  void DeactivateComponents();

  std::string m_Name;
  std::string m_Tag = "Untagged";
  int32_t m_Layer = 0;
  bool m_IsSwitchedOn = true;
  uint64_t m_ComponentsVersion = 1;
  bool m_DestroyQueued = false;
  Scene* m_Scene;
  SceneObject* m_Parent = nullptr;
  std::vector<SceneObject*> m_Children;
  std::vector<std::unique_ptr<Component>> m_Components;  // [0] is the Transform
  Transform* m_Transform = nullptr;
};

template <class T>
T* Component::Find() const {
  return m_Owner ? m_Owner->Find<T>() : nullptr;
}

}  // namespace engine
