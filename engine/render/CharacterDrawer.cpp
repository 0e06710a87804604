#include "engine/render/CharacterDrawer.h"

#include "engine/animation/Animator.h"
#include "engine/animation/SkinnedModel.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

void CharacterDrawer::SetModel(std::shared_ptr<const SkinnedModel> model) {
  m_Model = std::move(model);
  m_PartMeshes = std::make_shared<std::vector<std::shared_ptr<Mesh>>>();
  if (!m_Model) return;
  for (const ModelPart& part : m_Model->Parts()) m_PartMeshes->push_back(std::make_shared<Mesh>(part.Mesh, part.Name));
}

void CharacterDrawer::CollectParts(std::vector<PartDraw>& out) const {
  if (!m_Model || !m_PartMeshes) return;
  Animator* animator = m_Animator.Get();
  if (!animator) {
    // The animator on this object or the nearest one above it: a skin's model
    // instance (and each removable item) sits below the character's animator.
    for (const SceneObject* o = &Owner(); o && !animator; o = o->Parent()) animator = o->Find<Animator>();
    m_Animator.Reset(animator);
  }
  const glm::mat4 world = GetTransform().LocalToWorldMatrix();
  std::vector<glm::mat4> bones;
  if (animator && int32_t(animator->BoneModelMatrices().size()) == m_Model->GetSkeleton()->BoneCount()) {
    bones = animator->BoneModelMatrices();
    for (glm::mat4& m : bones) m = world * m;
  } else {
    for (const glm::mat4& m : m_Model->GetSkeleton()->BindModelMatrices()) bones.push_back(world * m);
  }
  // The queue multiplies every part by slot 0's colour; a part that keeps its
  // own colour carries the inverse of that tint.
  glm::vec4 untint(1.f);
  if (auto material = MaterialIn(0)) untint = 1.f / glm::max(material->Color(), glm::vec4(1e-3f));
  const auto& parts = m_Model->Parts();
  for (size_t i = 0; i < parts.size() && i < m_PartMeshes->size(); ++i) {
    size_t bone = size_t(parts[i].Bone);
    if (bone >= bones.size()) continue;
    const glm::vec4 color = parts[i].Tinted ? parts[i].Color : parts[i].Color * untint;
    out.push_back(PartDraw{(*m_PartMeshes)[i], bones[bone] * parts[i].Offset, color});
  }
}

Bounds CharacterDrawer::GetBounds() const {
  std::vector<PartDraw> parts;
  CollectParts(parts);
  Bounds b = Bounds::Empty();
  for (const PartDraw& p : parts) {
    Bounds w = p.PartMesh->LocalBounds().Transformed(p.World);
    if (w.IsEmpty()) continue;
    b.Encapsulate(w.Min());
    b.Encapsulate(w.Max());
  }
  return b;
}

}  // namespace engine
