#include "engine/core/SceneManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SceneManager::SceneManager() : m_KeepAlive(std::make_unique<Scene>(KEEP_ALIVE_SCENE_NAME, true)) {}

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, Builder builder) { m_Builders[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) const { return m_Builders.count(name) != 0; }

void SceneManager::RequestLoad(const std::string& name, LoadMode mode) { m_Pending.emplace_back(name, mode); }

void SceneManager::LoadNow(const std::string& name, LoadMode mode) { Load(name, mode); }

void SceneManager::ProcessPendingLoads() {
  while (!m_Pending.empty()) {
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
  if (root->GetScene() && root->GetScene()->IsLoaded()) m_KeepAlive->Adopt(*root);
}

void SceneManager::ForEachObject(const std::function<void(SceneObject&)>& fn) const {
  for (Scene* s : LoadedScenes()) {
    // Index loop: fn may create objects.
    for (size_t i = 0; i < s->m_Objects.size(); ++i) fn(*s->m_Objects[i]);
  }
}

void SceneManager::Unload(Scene& scene) {
  std::vector<SceneObject*> roots = scene.RootObjects();
  Engine::Get().DestroyNow(roots);
}

void SceneManager::UnloadAll() {
  for (auto& s : m_Scenes) Unload(*s);
  m_Scenes.clear();
  m_Active = nullptr;
  Unload(*m_KeepAlive);
}

void SceneManager::Load(const std::string& name, LoadMode mode) {
  auto it = m_Builders.find(name);
  if (it == m_Builders.end()) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been registered");
    return;
  }
  if (mode == LoadMode::Single) {
    for (auto& s : m_Scenes) Unload(*s);
    m_Scenes.clear();
    m_Active = nullptr;
  }
  m_Scenes.push_back(std::make_unique<Scene>(name, true));
  Scene& scene = *m_Scenes.back();
  if (!m_Active) m_Active = &scene;
  Engine& e = Engine::Get();
  e.BeginCreateBatch();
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
