#pragma once
// A collider shaped by a mesh handed over at run time (the shards of a broken
// wall build theirs when they start). On a dynamic body the shape is the convex
// hull of the vertices; on a static or kinematic one it is the triangle mesh
// itself. A mesh without triangles (or without vertices) collides with nothing.
#include "engine/core/MeshData.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider final : public Collider {
 public:
  ENGINE_COMPONENT(MeshCollider)

  const MeshData& SharedMesh() const { return m_Mesh; }
  // Throws std::invalid_argument for a mesh that fails MeshData::IsValid (the
  // collider keeps its previous mesh).
  void SetMesh(MeshData mesh);

  Bounds LocalBounds() const override { return m_LocalBounds; }
  bool HasShape() const override { return !m_Mesh.Positions.empty(); }

 private:
  MeshData m_Mesh;
  Bounds m_LocalBounds;
};

}  // namespace engine
