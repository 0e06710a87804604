/*
 * Finds the mesh through the holder on the same object and submits it with its world matrix;
 * drawing and bounds share that lookup, so both follow a mesh swap.
 */
#include "engine/render/MeshDrawer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawSink.h"

namespace engine {

MeshHolder* MeshDrawer::Filter() const {
  // The cached holder counts only while it sits on this object; otherwise the search runs again.
  if (MeshHolder* f = m_Filter.Get(); f && &f->Owner() == &Owner()) return f;
  m_Filter.Reset(Find<MeshHolder>());
  return m_Filter.Get();
}

const std::shared_ptr<Mesh>* MeshDrawer::DrawnMeshPtr() const {
  MeshHolder* f = Filter();
  // This points at the holder's own pointer, so a later SetMesh changes what the caller sees.
  return (f && f->SharedMesh()) ? &f->SharedMesh() : nullptr;
}

const Mesh* MeshDrawer::DrawnMesh() const {
  auto* p = DrawnMeshPtr();
  return p ? p->get() : nullptr;
}

void MeshDrawer::Describe(DrawSink& sink) const {
  if (const std::shared_ptr<Mesh>* mesh = DrawnMeshPtr())
    sink.DrawMesh(*mesh, MaterialIn(0), GetTransform().LocalToWorldMatrix(), glm::vec4(1.f), ReceivesShadows());
}

Bounds MeshDrawer::GetBounds() const {
  const Mesh* mesh = DrawnMesh();
  if (!mesh) return Bounds::Empty();
  return mesh->LocalBounds().Transformed(GetTransform().LocalToWorldMatrix());
}

}  // namespace engine
