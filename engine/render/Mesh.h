#pragma once
// A renderable mesh: a MeshData plus its local bounds and a revision that the GPU
// side compares with what it uploaded. Meshes are shared (std::shared_ptr): every
// floor tile of a stage points at one Mesh, which is what lets the renderer draw
// them as one instanced batch. A shard gets a Mesh of its own.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Bounds.h"
#include "engine/core/MeshData.h"

namespace engine {

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(MeshData data, std::string name = {});

  const MeshData& Data() const { return m_Data; }
  // Replaces the geometry. Throws std::invalid_argument if data is not IsValid();
  // missing normals are computed (flat per triangle corner, averaged per vertex).
  void SetData(MeshData data);
  const Bounds& LocalBounds() const { return m_Bounds; }
  uint32_t Revision() const { return m_Revision; }
  const std::string& Name() const { return m_Name; }
  uint64_t Id() const { return m_Id; }

 private:
  MeshData m_Data;
  Bounds m_Bounds = Bounds::Empty();
  uint32_t m_Revision = 0;
  std::string m_Name;
  uint64_t m_Id = NextId();
  static uint64_t NextId();
};

// Normals for a mesh that has none: per vertex, the area-weighted sum of its
// triangles' normals (with triangles counter-clockwise seen from the front in the
// game's left-handed world).
void ComputeNormals(MeshData& data);

}  // namespace engine
