/*
 * Takes ownership of a checked mesh and computes its local box once, so LocalBounds never walks
 * the vertices.
 */
#include "engine/physics/MeshCollider.h"

#include <cfloat>
#include <stdexcept>

#include <glm/common.hpp>

namespace engine {

void MeshCollider::SetMesh(MeshData mesh) {
  if (!mesh.IsValid())
    throw std::invalid_argument("MeshCollider: invalid mesh (indices out of range or not in threes)");
  m_Mesh = std::move(mesh);
  glm::vec3 lo(FLT_MAX), hi(-FLT_MAX);
  for (auto& p : m_Mesh.Positions) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  m_LocalBounds = Bounds();
  // Without vertices lo and hi are still inverted, so the default Bounds stays.
  if (!m_Mesh.Positions.empty()) m_LocalBounds.SetMinMax(lo, hi);
  MarkShapeChanged();
}

}  // namespace engine
