/*
 * Wraps the engine calls that content code repeats when it builds objects. Most helpers return a
 * reference to what they have just made, so a caller can go on setting it up, as the building code
 * does when it turns off received shadows on the result of Draw.
 */
#include "app/scenes/Authoring.h"

#include "engine/core/Engine.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/SpriteDrawer.h"

namespace app {

engine::SceneObject& Part(engine::SceneObject& parent, const std::string& name, glm::vec3 localPos,
                          glm::vec3 localScale) {
  engine::SceneObject& go = parent.GetScene()->CreateObject(name, &parent);
  go.GetTransform().SetLocalPosition(localPos);
  go.GetTransform().SetLocalScale(localScale);
  return go;
}

// The mesh and material are shared, not copied: one front quad serves all building templates.
engine::MeshDrawer& Draw(engine::SceneObject& go, const std::shared_ptr<engine::Mesh>& mesh,
                         const std::shared_ptr<engine::Material>& material) {
  go.Add<engine::MeshHolder>().SetMesh(mesh);
  auto& r = go.Add<engine::MeshDrawer>();
  r.SetMaterial(material);
  return r;
}

engine::BoxCollider& Box(engine::SceneObject& go, glm::vec3 size, glm::vec3 center, bool trigger) {
  auto& c = go.Add<engine::BoxCollider>();
  c.SetSize(size);
  c.SetCenter(center);
  c.SetTrigger(trigger);
  return c;
}

engine::SpriteDrawer& Sprite(engine::SceneObject& go, glm::vec2 size) {
  auto& s = go.Add<engine::SpriteDrawer>();
  s.SetSize(size);
  s.SetReceivesShadows(false);
  return s;
}

engine::ObjectTemplate& Template(engine::Engine& e, const std::string& name) {
  // The name is passed twice, first as the key among the shared assets, then to the template's own
  // constructor.
  return e.SharedAssets().Add<engine::ObjectTemplate>(name, name);
}

std::shared_ptr<engine::Material> Lit(const std::string& name, glm::vec4 color) {
  // Each call makes a separate material, even for a name used before; to share one, pass the same
  // pointer around.
  return std::make_shared<engine::Material>(name, engine::Material::ShaderKind::Lit, color);
}

}  // namespace app
