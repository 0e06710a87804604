#pragma once
// Holds the mesh of a scene object; the MeshDrawer on the same object draws it
// and a mesh collider can read it. Copies of the object share the Mesh.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshHolder final : public Component {
 public:
  ENGINE_COMPONENT(MeshHolder)

  const std::shared_ptr<Mesh>& SharedMesh() const { return m_Mesh; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { m_Mesh = std::move(mesh); }
  // Builds a new Mesh of this object's own from data (throws on malformed data).
  void SetMeshData(MeshData data);

 private:
  std::shared_ptr<Mesh> m_Mesh;
};

}  // namespace engine
