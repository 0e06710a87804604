/*
 * Builds the prototype hierarchy inside a Scene the template owns, creating the root as soon as
 * that store exists.
 */
#include "engine/core/ObjectTemplate.h"

#include "engine/core/Scene.h"

namespace engine {

ObjectTemplate::ObjectTemplate(std::string rootName)
    : m_Store(std::make_unique<Scene>("ObjectTemplate:" + rootName, false)), m_Root(&m_Store->CreateObject(rootName)) {}

// Defined here because unique_ptr needs the complete Scene type to delete it.
ObjectTemplate::~ObjectTemplate() = default;

SceneObject& ObjectTemplate::CreateChild(std::string name, SceneObject* parent) {
  return m_Store->CreateObject(std::move(name), parent ? parent : m_Root);
}

}  // namespace engine
