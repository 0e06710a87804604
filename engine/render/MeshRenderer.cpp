/*
 * Resolves the holder on its own object, then hands the sink that mesh, the slot 0 material and
 * the world matrix. With no holder or no mesh, nothing is submitted and the bounds are empty.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawSink.h"

namespace engine {

MeshHolder* MeshRenderer::Filter() const {
  // Comparing owners rejects a cached holder that belongs to another object.
  if (MeshHolder* f = m_Filter.Get(); f && &f->Owner() == &Owner()) return f;
  m_Filter.Reset(Find<MeshHolder>());
  return m_Filter.Get();
}

const std::shared_ptr<Mesh>* MeshRenderer::DrawnMeshPtr() const {
  MeshHolder* f = Filter();
  // Returning an address avoids copying the shared pointer; it must not outlive the holder.
  return (f && f->SharedMesh()) ? &f->SharedMesh() : nullptr;
}

const Mesh* MeshRenderer::DrawnMesh() const {
  auto* p = DrawnMeshPtr();
  return p ? p->get() : nullptr;
}

void MeshRenderer::Describe(DrawSink& sink) const {
  if (const std::shared_ptr<Mesh>* mesh = DrawnMeshPtr())
    sink.DrawMesh(*mesh, MaterialIn(0), GetTransform().LocalToWorldMatrix(), glm::vec4(1.f), ReceivesShadows());
}

Bounds MeshRenderer::GetBounds() const {
  const Mesh* mesh = DrawnMesh();
  if (!mesh) return Bounds::Empty();
  return mesh->LocalBounds().Transformed(GetTransform().LocalToWorldMatrix());
}

}  // namespace engine
