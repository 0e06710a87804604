#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>
#include <stdexcept>

namespace engine {

uint64_t Mesh::NextId() {
  static uint64_t next = 1;
  return next++;
}

Mesh::Mesh(MeshData data, std::string name) : m_Name(std::move(name)) { SetData(std::move(data)); }

void Mesh::SetData(MeshData data) {
  if (!data.IsValid())
    throw std::invalid_argument("Mesh data is malformed (indices, normals or uvs do not match the positions)");
  if (data.Normals.empty() && !data.Positions.empty()) ComputeNormals(data);
  m_Data = std::move(data);
  m_Bounds = Bounds::Empty();
  for (const glm::vec3& p : m_Data.Positions) m_Bounds.Encapsulate(p);
  ++m_Revision;
}

void ComputeNormals(MeshData& data) {
  data.Normals.assign(data.Positions.size(), glm::vec3(0.f));
  for (size_t i = 0; i + 2 < data.Indices.size(); i += 3) {
    uint32_t a = data.Indices[i], b = data.Indices[i + 1], c = data.Indices[i + 2];
    // Counter-clockwise on screen in a left-handed world: the cross product of the
    // edges points away from the viewer, so the front normal is its negation.
    glm::vec3 n = -glm::cross(data.Positions[b] - data.Positions[a], data.Positions[c] - data.Positions[a]);
    data.Normals[a] += n;
    data.Normals[b] += n;
    data.Normals[c] += n;
  }
  for (glm::vec3& n : data.Normals) {
    float len = glm::length(n);
    n = len > 0.f ? n / len : glm::vec3(0.f, 1.f, 0.f);
  }
}

}  // namespace engine
