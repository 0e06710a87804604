/*
 * Stores local position, rotation and scale, and derives world values by walking up the owners'
 * parent chain. Each change goes through Touch, which stamps the transform from one shared clock;
 * the largest stamp along the chain tells whether a cached world matrix is still current. World
 * setters convert into the parent's space and store local values, so children follow without being
 * visited. SetParent joins this with the object tree, relinking the owner before it restores the
 * pose and runs the activation hooks.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/MathUtil.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
// Shared by all transforms, so a new stamp is larger than any handed out before. With separate
// counters, a change in one transform could hide behind a larger stamp elsewhere in the chain.
uint64_t g_Clock = 0;
}

void Transform::Touch() { m_Stamp = ++g_Clock; }

void Transform::SetLocalPosition(glm::vec3 p) {
  m_LocalPosition = p;
  Touch();
}
void Transform::SetLocalRotation(glm::quat r) {
  // Normalized on entry, so repeated small rotations do not build up a length error.
  m_LocalRotation = glm::normalize(r);
  Touch();
}
void Transform::SetLocalScale(glm::vec3 s) {
  m_LocalScale = s;
  Touch();
}
glm::vec3 Transform::LocalEulerAngles() const { return ToEulerDegrees(m_LocalRotation); }
void Transform::SetLocalEulerAngles(glm::vec3 d) { SetLocalRotation(EulerDegrees(d)); }

Transform* Transform::Parent() const {
  auto* p = Owner().Parent();
  return p ? &p->GetTransform() : nullptr;
}

glm::mat4 Transform::LocalToWorldMatrix() const {
  uint64_t stamp = 0;
  return CachedWorld(stamp);
}
// Recurses to the root first, so ancestors are brought up to date before this matrix is compared.
// With a parent stamp of 7 and an own stamp of 5 the result is 7; a cache made at 5 is rebuilt,
// and one made at 7 is returned as it is.
const glm::mat4& Transform::CachedWorld(uint64_t& stamp) const {
  const glm::mat4* parentWorld = nullptr;
  stamp = m_Stamp;
  if (const Transform* p = Parent()) {
    uint64_t parentStamp = 0;
    parentWorld = &p->CachedWorld(parentStamp);
    stamp = std::max(stamp, parentStamp);
  }
  // A fresh or copied cache holds NONE, which differs even from stamp 0, so an untouched transform
  // still gets its matrix built.
  if (m_World.Stamp != stamp) {
    // Applied to a point from right to left: scale, then rotation, then translation, and the
    // parent's matrix last.
    const glm::mat4 local = glm::translate(glm::mat4(1.f), m_LocalPosition) * glm::mat4_cast(m_LocalRotation) *
                            glm::scale(glm::mat4(1.f), m_LocalScale);
    m_World.Matrix = parentWorld ? *parentWorld * local : local;
    m_World.Stamp = stamp;
  }
  return m_World.Matrix;
}
glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const {
  if (auto* p = Parent()) return p->ToWorldPoint(m_LocalPosition);
  return m_LocalPosition;
}
void Transform::SetPosition(glm::vec3 p) {
  if (auto* parent = Parent())
    m_LocalPosition = parent->ToLocalPoint(p);
  else
    m_LocalPosition = p;
  Touch();
}
glm::quat Transform::Rotation() const {
  // Built from rotations alone, not from the world matrix, so scale in the chain does not distort
  // it.
  if (auto* p = Parent()) return p->Rotation() * m_LocalRotation;
  return m_LocalRotation;
}
void Transform::SetRotation(glm::quat r) {
  if (auto* p = Parent())
    m_LocalRotation = glm::normalize(glm::inverse(p->Rotation()) * r);
  else
    m_LocalRotation = glm::normalize(r);
  Touch();
}
glm::vec3 Transform::EulerAngles() const { return ToEulerDegrees(Rotation()); }
void Transform::SetEulerAngles(glm::vec3 d) { SetRotation(EulerDegrees(d)); }
// Multiplies the scales per axis and ignores the rotations between them, so it is not exact when a
// rotated child sits under an unevenly scaled parent.
glm::vec3 Transform::LossyScale() const {
  if (auto* p = Parent()) return p->LossyScale() * m_LocalScale;
  return m_LocalScale;
}
void Transform::SetPose(glm::vec3 p, glm::quat r) {
  SetPosition(p);
  SetRotation(r);
}

glm::vec3 Transform::Forward() const { return Rotation() * glm::vec3(0.f, 0.f, 1.f); }
glm::vec3 Transform::Right() const { return Rotation() * glm::vec3(1.f, 0.f, 0.f); }
glm::vec3 Transform::Up() const { return Rotation() * glm::vec3(0.f, 1.f, 0.f); }
void Transform::SetForward(glm::vec3 f) { SetRotation(RotationFacing(f)); }

glm::vec3 Transform::ToWorldPoint(glm::vec3 p) const { return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.f)); }
glm::vec3 Transform::ToLocalPoint(glm::vec3 p) const { return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.f)); }
glm::vec3 Transform::ToWorldDirection(glm::vec3 d) const { return Rotation() * d; }
glm::vec3 Transform::ToLocalDirection(glm::vec3 d) const { return glm::inverse(Rotation()) * d; }

void Transform::Translate(glm::vec3 worldDelta) { SetPosition(Position() + worldDelta); }
// Multiplying on the right turns about the local axes; on the left it would turn about the
// parent's.
void Transform::Rotate(glm::vec3 eulerDegrees) { SetLocalRotation(m_LocalRotation * EulerDegrees(eulerDegrees)); }
void Transform::LookAt(glm::vec3 target) {
  glm::vec3 d = target - Position();
  // A target at the own position gives no direction, so the rotation stays.
  if (glm::dot(d, d) > 0.f) SetRotation(RotationFacing(d));
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  SceneObject& go = Owner();
  SceneObject* newParent = parent ? &parent->Owner() : nullptr;
  if (go.Parent() == newParent) return;
  // World pose and active state have to be read while the old parent is still linked; afterwards
  // they would describe the new chain.
  glm::vec3 wp = Position();
  glm::quat wr = Rotation();
  glm::vec3 ws = LossyScale();
  bool wasActive = go.IsOnInTree();
  go.SetParentInternal(newParent);
  if (go.Parent() != newParent) return;  // refused (cycle)
  if (keepWorldPose) {
    if (parent) {
      m_LocalPosition = parent->ToLocalPoint(wp);
      m_LocalRotation = glm::normalize(glm::inverse(parent->Rotation()) * wr);
      // Dividing by the parent's scale keeps the world scale: world 2 under a parent of 4 becomes
      // local 0.5. An axis on which the parent is 0 gets 0 rather than a division by zero.
      glm::vec3 ps = parent->LossyScale();
      m_LocalScale =
          glm::vec3(ps.x != 0.f ? ws.x / ps.x : 0.f, ps.y != 0.f ? ws.y / ps.y : 0.f, ps.z != 0.f ? ws.z / ps.z : 0.f);
    } else {
      m_LocalPosition = wp;
      m_LocalRotation = wr;
      m_LocalScale = ws;
    }
  }
  // Needed even when the local values stay, because the new chain alone changes the world matrix.
  // It comes before the hooks, so they see the final pose.
  Touch();
  go.PropagateActive(wasActive);
}

int32_t Transform::ChildCount() const { return static_cast<int32_t>(Owner().Children().size()); }
Transform* Transform::ChildAt(int32_t i) const {
  auto& ch = Owner().Children();
  if (i < 0 || i >= static_cast<int32_t>(ch.size())) return nullptr;
  return &ch[static_cast<size_t>(i)]->GetTransform();
}

// Descends one name at a time: "Arm/Hand" takes the child "Arm", drops four characters and looks
// for "Hand" below it. The first child of a matching name is taken, with no return to a later one
// of the same name. An empty path gives null.
Transform* Transform::FindChild(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    Transform* next = nullptr;
    for (auto* child : cur->Owner().Children())
      if (child->Name() == part) {
        next = &child->GetTransform();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return cur == this ? nullptr : const_cast<Transform*>(cur);
}

// Gives the same maximum as CachedWorld without building a matrix.
uint64_t Transform::WorldStamp() const {
  uint64_t s = m_Stamp;
  for (auto* p = Parent(); p; p = p->Parent()) s = std::max(s, p->m_Stamp);
  return s;
}

}  // namespace engine
