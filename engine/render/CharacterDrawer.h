#pragma once
// Draws a character model (a skeleton with rigid parts, one mesh per bone) in
// the pose of the Animator on the same object or the nearest one above it (a
// skin's model instance, and each removable item on it, sits below the
// character's animator), or in its bind pose when there is none. Each part is
// lit with slot 0's material (white when empty): tinted parts take its colour
// times their own (a skin's shirt), the others keep their own colour (eyes,
// shoes). Parts of every copy of a model share meshes, so a crowd of runners
// batches. Exchanging the model (a new skin) takes effect next frame.
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class Animator;
class SkinnedModel;

class CharacterDrawer final : public Renderer {
 public:
  ENGINE_COMPONENT(CharacterDrawer)
  CharacterDrawer() = default;
  CharacterDrawer(const CharacterDrawer& o) : Renderer(o), m_Model(o.m_Model), m_PartMeshes(o.m_PartMeshes) {}

  const std::shared_ptr<const SkinnedModel>& Model() const { return m_Model; }
  void SetModel(std::shared_ptr<const SkinnedModel> model);

  // World matrix and mesh of each part for the current pose.
  struct PartDraw {
    std::shared_ptr<Mesh> PartMesh;
    glm::mat4 World{1.f};
    glm::vec4 Color{1.f};
  };
  void CollectParts(std::vector<PartDraw>& out) const;
  Bounds GetBounds() const override;

 private:
  std::shared_ptr<const SkinnedModel> m_Model;
  std::shared_ptr<std::vector<std::shared_ptr<Mesh>>> m_PartMeshes;
  mutable Ref<Animator> m_Animator;
};

}  // namespace engine
