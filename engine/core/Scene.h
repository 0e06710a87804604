#pragma once
// A scene owns its SceneObjects. Loaded scenes are driven by the engine; a
// template's prototype lives in a scene that is never loaded, so its objects
// are never created and never run.
//
// Unloading (a single load, shutdown, or freeing a loaded scene) runs the
// disable and destroy hooks of every object in it. Objects created in a scene
// while it unloads never wake (no hooks at all) and are freed with it; objects
// spawned into the active scene meanwhile land in the scene being loaded.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

class Scene {
 public:
  Scene(std::string name, bool loaded);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return m_Name; }
  bool IsLoaded() const { return m_Loaded; }
  // Its objects are being destroyed; nothing new in it wakes.
  bool IsUnloading() const { return m_Unloading; }
  int32_t Handle() const { return m_Handle; }

  // A new active object in this scene, under parent if given (which must be in
  // this scene). Its Transform exists; further components are added by the caller.
  SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return m_Objects; }
  std::vector<SceneObject*> RootObjects() const;
  SceneObject* FindRoot(const std::string& name) const;

 private:
  friend class SceneManager;
  friend class Engine;
  friend class SceneObject;
  friend SceneObject& CopyHierarchy(const SceneObject&, Scene&, SceneObject*);

  // Moves obj and its subtree from its scene into this one.
  void Adopt(SceneObject& obj);
  std::unique_ptr<SceneObject> Release(SceneObject& obj);
  // Runs the hooks of every object and frees them all.
  void Unload();

  std::string m_Name;
  bool m_Loaded;
  bool m_Unloading = false;
  int32_t m_Handle;
  std::vector<std::unique_ptr<SceneObject>> m_Objects;  // creation order
};

// Copies original and its subtree (every component with its current field
// values) into scene under parent. References the copied components list (see
// ReferenceVisitor.h) that named objects or components of the original subtree
// name their counterparts in the copy; all others are kept. The copy is created
// and started like any new object if the scene is loaded, after the remapping.
SceneObject& CopyHierarchy(const SceneObject& original, Scene& scene, SceneObject* parent);

}  // namespace engine
