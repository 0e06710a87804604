#pragma once
// An object template: a named prototype hierarchy with its components and
// authored field values, kept outside every loaded scene (so it never wakes or
// runs). engine::Instantiate(prefab.Root(), parent, position, rotation) makes a
// live copy.
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Scene.h"

namespace engine {

class Prefab final : public Asset {
 public:
  explicit Prefab(std::string rootName = "Prefab")
      : m_Store(std::make_unique<Scene>("Prefab:" + rootName, false)), m_Root(&m_Store->CreateGameObject(rootName)) {}
  GameObject& Root() const { return *m_Root; }
  // A child of the prototype (under parent, or the root when parent is null).
  GameObject& CreateChild(std::string name, GameObject* parent = nullptr) {
    return m_Store->CreateGameObject(std::move(name), parent ? parent : m_Root);
  }

 private:
  std::unique_ptr<Scene> m_Store;
  GameObject* m_Root;
};

}  // namespace engine
