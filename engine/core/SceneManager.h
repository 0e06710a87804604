#pragma once
// Scenes registered by name and loaded singly or additively. Loads requested
// during a frame happen at the end of that frame, after end-of-frame destruction.
// A single load unloads every loaded scene (their objects are destroyed at once),
// except the objects marked to survive, which live in a scene of their own.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

enum class LoadSceneMode : int32_t { Single, Additive };

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  static constexpr const char* DONT_DESTROY_SCENE_NAME = "DontDestroyOnLoad";

  SceneManager();
  ~SceneManager();

  void Register(const std::string& name, Builder builder);
  bool IsRegistered(const std::string& name) const;

  // Queued until the end of the frame. An unknown name logs an error and loads nothing.
  void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at once (start-up and tools).
  void LoadSceneNow(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  bool HasPendingLoads() const { return !m_Pending.empty(); }
  void ProcessPendingLoads();

  Scene* GetActiveScene() const { return m_Active; }
  std::string ActiveSceneName() const { return m_Active ? m_Active->Name() : std::string(); }
  Scene* GetSceneByName(const std::string& name) const;  // loaded scenes only
  // Every loaded scene in load order, the keep-alive scene first.
  std::vector<Scene*> LoadedScenes() const;
  Scene& DontDestroyScene() { return *m_DontDestroy; }
  void DontDestroyOnLoad(GameObject& obj);

  // The first component of class T on an active object of a loaded scene (or of
  // any object, with includeInactive) that is not being destroyed.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachObject([&](GameObject& go) {
      if (found || go.IsDestroyQueued()) return;
      if (!includeInactive && !go.ActiveInHierarchy()) return;
      found = go.GetComponent<T>();
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachObject([&](GameObject& go) {
      if (go.IsDestroyQueued()) return;
      if (!includeInactive && !go.ActiveInHierarchy()) return;
      go.GetComponents<T>(out);
    });
    return out;
  }
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;

  // Destroys every object of every loaded scene at once (shutdown).
  void UnloadAll();

 private:
  void Load(const std::string& name, LoadSceneMode mode);
  void Unload(Scene& scene);

  std::map<std::string, Builder> m_Builders;
  std::unique_ptr<Scene> m_DontDestroy;
  std::vector<std::unique_ptr<Scene>> m_Scenes;
  Scene* m_Active = nullptr;
  std::vector<std::pair<std::string, LoadSceneMode>> m_Pending;
};

}  // namespace engine
