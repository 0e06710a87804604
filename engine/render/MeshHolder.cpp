/*
 * Swaps in a new Mesh, so objects sharing the old one keep it.
 */
#include "engine/render/MeshHolder.h"

namespace engine {

void MeshHolder::SetMeshData(MeshData data) { m_Mesh = std::make_shared<Mesh>(std::move(data), Name()); }

}  // namespace engine
