#pragma once
// An object template: a named prototype hierarchy with its components and
// authored field values, kept outside every loaded scene (so it never wakes or
// runs). engine::Spawn(tmpl.Root(), parent, position, rotation) makes a
// live copy.
#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace engine {

class Scene;
class SceneObject;

class ObjectTemplate final : public Asset {
 public:
  explicit ObjectTemplate(std::string rootName = "ObjectTemplate");
  ~ObjectTemplate() override;
  SceneObject& Root() const { return *m_Root; }
  // A child of the prototype (under parent, or the root when parent is null).
  SceneObject& CreateChild(std::string name, SceneObject* parent = nullptr);

 private:
  std::unique_ptr<Scene> m_Store;
  SceneObject* m_Root;
};

}  // namespace engine
