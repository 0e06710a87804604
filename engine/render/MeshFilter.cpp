/*
 * Gives the object a newly built Mesh rather than editing the old one.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

void MeshFilter::SetMeshData(MeshData data) { m_Mesh = std::make_shared<Mesh>(std::move(data), Name()); }

}  // namespace engine
