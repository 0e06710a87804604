#pragma once
// An object template: a named prototype hierarchy with its components and
// authored field values, kept outside every loaded scene (so it never wakes or
// runs). engine::Spawn(tmpl.Root(), parent, position, rotation) makes a
// live copy.
#include <memory>
#include <string>

#include "engine/core/Asset.h"
#include "engine/core/Scene.h"

namespace engine {

class ObjectTemplate final : public Asset {
 public:
  explicit ObjectTemplate(std::string rootName = "ObjectTemplate")
      : m_Store(std::make_unique<Scene>("ObjectTemplate:" + rootName, false)),
        m_Root(&m_Store->CreateObject(rootName)) {}
  SceneObject& Root() const { return *m_Root; }
  // A child of the prototype (under parent, or the root when parent is null).
  SceneObject& CreateChild(std::string name, SceneObject* parent = nullptr) {
    return m_Store->CreateObject(std::move(name), parent ? parent : m_Root);
  }

 private:
  std::unique_ptr<Scene> m_Store;
  SceneObject* m_Root;
};

}  // namespace engine
