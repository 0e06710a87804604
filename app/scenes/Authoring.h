#pragma once
// The small steps every part of the authored content takes to put objects
// together: a child with its pose, a mesh drawn with a material, a box
// collider, a sprite, an object template, a lit material, and a shared asset
// found or added. They hold no state; the content files call them while they
// build templates at start-up and objects into each load of a scene.
#include <memory>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Asset.h"

namespace engine {
class BoxCollider;
class Engine;
class Material;
class Mesh;
class MeshDrawer;
class ObjectTemplate;
class SceneObject;
class SpriteDrawer;
}  // namespace engine

namespace app {

// A child of parent (in parent's scene) at a local position and scale.
engine::SceneObject& Part(engine::SceneObject& parent, const std::string& name, glm::vec3 localPos,
                          glm::vec3 localScale = glm::vec3(1.f));
// Draws mesh on go with material.
engine::MeshDrawer& Draw(engine::SceneObject& go, const std::shared_ptr<engine::Mesh>& mesh,
                         const std::shared_ptr<engine::Material>& material);
engine::BoxCollider& Box(engine::SceneObject& go, glm::vec3 size, glm::vec3 center, bool trigger);
// A picture of the given size that casts and receives no shadow.
engine::SpriteDrawer& Sprite(engine::SceneObject& go, glm::vec2 size);
// A new object template registered under name for the whole run.
engine::ObjectTemplate& Template(engine::Engine& e, const std::string& name);
std::shared_ptr<engine::Material> Lit(const std::string& name, glm::vec4 color);

}  // namespace app
