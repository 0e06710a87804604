#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"

namespace engine {

MeshFilter* MeshRenderer::Filter() const {
  if (MeshFilter* f = m_Filter.Get(); f && &f->GetGameObject() == &GetGameObject()) return f;
  m_Filter.Reset(GetComponent<MeshFilter>());
  return m_Filter.Get();
}

const std::shared_ptr<Mesh>* MeshRenderer::DrawnMeshPtr() const {
  MeshFilter* f = Filter();
  return (f && f->SharedMesh()) ? &f->SharedMesh() : nullptr;
}

const Mesh* MeshRenderer::DrawnMesh() const {
  auto* p = DrawnMeshPtr();
  return p ? p->get() : nullptr;
}

Bounds MeshRenderer::GetBounds() const {
  const Mesh* mesh = DrawnMesh();
  if (!mesh) return Bounds::Empty();
  return mesh->LocalBounds().Transformed(GetTransform().LocalToWorldMatrix());
}

}  // namespace engine
