#pragma once
// Draws the mesh of the MeshHolder on the same object with the material in slot
// 0 (the game's meshes have one part, so further slots are kept but not drawn).
// Renderers that share one Mesh and one Material are drawn as one instanced batch.
#include "engine/render/MeshHolder.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshDrawer final : public Renderer {
 public:
  ENGINE_COMPONENT(MeshDrawer)
  MeshDrawer() = default;
  MeshDrawer(const MeshDrawer& other) : Renderer(other) {}

  Bounds GetBounds() const override;
  void Describe(DrawSink& sink) const override;
  // The mesh drawn (from the MeshHolder), or nullptr.
  const Mesh* DrawnMesh() const;
  const std::shared_ptr<Mesh>* DrawnMeshPtr() const;

 private:
  MeshHolder* Filter() const;
  mutable Ref<MeshHolder> m_Filter;
};

}  // namespace engine
