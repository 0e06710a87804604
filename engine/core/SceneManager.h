#pragma once
// Scenes registered by name and loaded singly or additively. Loads requested
// during a frame happen at the end of that frame, after end-of-frame destruction.
// A single load unloads every loaded scene (their objects are destroyed at once,
// with their disable and destroy hooks), except the objects marked to survive,
// which live in a scene of their own. The scene being loaded is the active scene
// from the start of the unloading, so what the hooks spawn lands in it. A load
// asked for while scenes unload waits until they are gone.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace engine {

enum class LoadMode : int32_t { Single, Additive };

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;
  static constexpr const char* KEEP_ALIVE_SCENE_NAME = "KeepAlive";

  SceneManager();
  ~SceneManager();

  void Register(const std::string& name, Builder builder);
  bool IsRegistered(const std::string& name) const;

  // Queued until the end of the frame. An unknown name logs an error and loads nothing.
  void RequestLoad(const std::string& name, LoadMode mode = LoadMode::Single);
  // Loads at once (start-up and tools).
  void LoadNow(const std::string& name, LoadMode mode = LoadMode::Single);
  // Scenes are being unloaded (a single load or shutdown is under way).
  bool IsUnloading() const { return m_Unloading > 0; }
  bool HasPendingLoads() const { return !m_Pending.empty(); }
  void ProcessPendingLoads();

  Scene* ActiveScene() const { return m_Active; }
  std::string ActiveSceneName() const { return m_Active ? m_Active->Name() : std::string(); }
  Scene* FindLoaded(const std::string& name) const;  // loaded scenes only
  // Every loaded scene in load order, the keep-alive scene first.
  std::vector<Scene*> LoadedScenes() const;
  Scene& KeepAliveScene() { return *m_KeepAlive; }
  void SetKeepAlive(SceneObject& obj);

  // The first component of class T on an active object of a loaded scene (or of
  // any object, with includeSwitchedOff) that is not being destroyed.
  template <class T>
  T* FindLive(bool includeSwitchedOff = false) const {
    T* found = nullptr;
    ForEachObject([&](SceneObject& go) {
      if (found || go.IsDestroyQueued()) return;
      if (!includeSwitchedOff && !go.IsOnInTree()) return;
      found = go.Find<T>();
    });
    return found;
  }
  template <class T>
  std::vector<T*> FindAllLive(bool includeSwitchedOff = false) const {
    std::vector<T*> out;
    ForEachObject([&](SceneObject& go) {
      if (go.IsDestroyQueued()) return;
      if (!includeSwitchedOff && !go.IsOnInTree()) return;
      go.FindAll<T>(out);
    });
    return out;
  }
  void ForEachObject(const std::function<void(SceneObject&)>& fn) const;

  // Destroys every object of every loaded scene at once (shutdown).
  void UnloadAll();

 private:
  void Load(const std::string& name, LoadMode mode);
  void UnloadScenes(std::vector<std::unique_ptr<Scene>> scenes);

  std::map<std::string, Builder> m_Builders;
  std::unique_ptr<Scene> m_KeepAlive;
  std::vector<std::unique_ptr<Scene>> m_Scenes;
  Scene* m_Active = nullptr;
  std::vector<std::pair<std::string, LoadMode>> m_Pending;
  int32_t m_Unloading = 0;
};

}  // namespace engine
