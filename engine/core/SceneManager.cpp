/*
 * Loads scenes by running registered builders and keeps one extra scene whose objects outlive
 * single loads. RequestLoad queues a load for ProcessPendingLoads, while LoadNow loads at once
 * unless an unload is running, when it queues too. A single load puts the new scene in place
 * first, unloads the old ones, then runs the builder inside a create batch. UnloadAll empties the
 * keep-alive scene last.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SceneManager::SceneManager() : m_KeepAlive(std::make_unique<Scene>(KEEP_ALIVE_SCENE_NAME, true)) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, Builder builder) { m_Builders[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) const { return m_Builders.count(name) != 0; }

void SceneManager::RequestLoad(const std::string& name, LoadMode mode) { m_Pending.emplace_back(name, mode); }

void SceneManager::LoadNow(const std::string& name, LoadMode mode) {
  if (IsUnloading())
    m_Pending.emplace_back(name, mode);
  else
    Load(name, mode);
}

void SceneManager::ProcessPendingLoads() {
  while (!m_Pending.empty() && !IsUnloading()) {
    // Taken out before looping, because a load may queue more; the outer loop handles those in the
    // same call.
    auto pending = std::move(m_Pending);
    m_Pending.clear();
    for (auto& [name, mode] : pending) Load(name, mode);
  }
}

Scene* SceneManager::FindLoaded(const std::string& name) const {
  for (auto& s : m_Scenes)
    if (s->Name() == name) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
  std::vector<Scene*> out{m_KeepAlive.get()};
  for (auto& s : m_Scenes) out.push_back(s.get());
  return out;
}

void SceneManager::SetKeepAlive(SceneObject& obj) {
  SceneObject* root = &obj;
  while (root->Parent()) root = root->Parent();
  // The whole tree moves, from its root; one in a template scene stays where it is.
  if (root->GetScene() && root->GetScene()->IsLoaded()) m_KeepAlive->Adopt(*root);
}

void SceneManager::ForEachObject(const std::function<void(SceneObject&)>& fn) const {
  for (Scene* s : LoadedScenes()) {
    // Index loop: fn may create objects.
    for (size_t i = 0; i < s->m_Objects.size(); ++i) fn(*s->m_Objects[i]);
  }
}

void SceneManager::UnloadScenes(std::vector<std::unique_ptr<Scene>> scenes) {
  // The list is out of m_Scenes first: the hooks may look scenes up or load.
  ++m_Unloading;
  // All are marked before the first unloads, so nothing that a hook creates in another leaving
  // scene wakes.
  for (auto& s : scenes) s->m_Unloading = true;
  for (auto& s : scenes) s->Unload();
  scenes.clear();
  --m_Unloading;
}

void SceneManager::UnloadAll() {
  m_Active = nullptr;
  std::vector<std::unique_ptr<Scene>> scenes = std::move(m_Scenes);
  m_Scenes.clear();
  ++m_Unloading;  // the keep-alive scene goes last, and nothing spawned wakes
  m_KeepAlive->m_Unloading = true;
  UnloadScenes(std::move(scenes));
  m_KeepAlive->Unload();
  // Unload leaves the flag set, and this scene object stays in use.
  m_KeepAlive->m_Unloading = false;
  --m_Unloading;
}

void SceneManager::Load(const std::string& name, LoadMode mode) {
  auto it = m_Builders.find(name);
  // Checked before any scene leaves, so a single load of an unknown name keeps the current scenes.
  if (it == m_Builders.end()) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return;
  }
  std::vector<std::unique_ptr<Scene>> leaving;
  if (mode == LoadMode::Single) {
    leaving = std::move(m_Scenes);
    m_Scenes.clear();
    m_Active = nullptr;
  }
  m_Scenes.push_back(std::make_unique<Scene>(name, true));
  Scene& scene = *m_Scenes.back();
  if (!m_Active) m_Active = &scene;
  UnloadScenes(std::move(leaving));
  Engine& e = Engine::Get();
  e.BeginCreateBatch();
  // Exceptions are caught so that EndCreateBatch is reached; a partly built scene stays loaded.
  try {
    it->second(scene);
  } catch (const std::exception& ex) {
    Log::Error("Exception while building scene '" + name + "': " + ex.what());
  } catch (...) {
    Log::Error("Exception while building scene '" + name + "'");
  }
  e.EndCreateBatch();
}

}  // namespace engine
