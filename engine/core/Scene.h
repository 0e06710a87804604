#pragma once
// A scene owns its GameObjects. Loaded scenes are driven by the engine; a
// template's prototype lives in a scene that is never loaded, so its objects
// are never awake and never run.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class Scene {
 public:
  Scene(std::string name, bool loaded);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return m_Name; }
  bool IsLoaded() const { return m_Loaded; }
  int32_t Handle() const { return m_Handle; }

  // A new active object in this scene, under parent if given (which must be in
  // this scene). Its Transform exists; further components are added by the caller.
  GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_Objects; }
  std::vector<GameObject*> RootObjects() const;
  GameObject* FindRoot(const std::string& name) const;

 private:
  friend class SceneManager;
  friend class Engine;
  friend class GameObject;
  friend GameObject& CopyHierarchy(const GameObject&, Scene&, GameObject*);

  // Moves obj and its subtree from its scene into this one.
  void Adopt(GameObject& obj);
  std::unique_ptr<GameObject> Release(GameObject& obj);
  void EraseDestroyed();

  std::string m_Name;
  bool m_Loaded;
  int32_t m_Handle;
  std::vector<std::unique_ptr<GameObject>> m_Objects;  // creation order
};

// Copies original and its subtree (every component with its current field
// values) into scene under parent. The copy is awake and started like any new
// object if the scene is loaded.
GameObject& CopyHierarchy(const GameObject& original, Scene& scene, GameObject* parent);

}  // namespace engine
