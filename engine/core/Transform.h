#pragma once
// Position, rotation and scale of a SceneObject, local to its parent. Axes follow
// the game's world: x to the right, y up, z forward (the running direction).
// World values are computed from the parent chain on demand; the world matrix
// is kept until this transform or an ancestor moves (its world stamp grows).
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class Transform final : public Component {
 public:
  ENGINE_COMPONENT(Transform)

  glm::vec3 LocalPosition() const { return m_LocalPosition; }
  void SetLocalPosition(glm::vec3 p);
  glm::quat LocalRotation() const { return m_LocalRotation; }
  void SetLocalRotation(glm::quat r);
  glm::vec3 LocalScale() const { return m_LocalScale; }
  void SetLocalScale(glm::vec3 s);
  glm::vec3 LocalEulerAngles() const;  // degrees
  void SetLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 Position() const;
  void SetPosition(glm::vec3 p);
  glm::quat Rotation() const;
  void SetRotation(glm::quat r);
  glm::vec3 EulerAngles() const;  // degrees
  void SetEulerAngles(glm::vec3 degrees);
  glm::vec3 LossyScale() const;
  void SetPose(glm::vec3 p, glm::quat r);

  glm::vec3 Forward() const;
  glm::vec3 Right() const;
  glm::vec3 Up() const;
  void SetForward(glm::vec3 forward);  // look rotation with the world's up axis

  glm::mat4 LocalToWorldMatrix() const;
  glm::mat4 WorldToLocalMatrix() const;
  glm::vec3 ToWorldPoint(glm::vec3 p) const;
  glm::vec3 ToLocalPoint(glm::vec3 p) const;
  glm::vec3 ToWorldDirection(glm::vec3 d) const;
  glm::vec3 ToLocalDirection(glm::vec3 d) const;

  void Translate(glm::vec3 worldDelta);
  void Rotate(glm::vec3 eulerDegrees);  // about local axes
  void LookAt(glm::vec3 worldTarget);

  // Hierarchy. keepWorldPose keeps the world pose; otherwise the local
  // values stay and the world pose follows the new parent.
  Transform* Parent() const;
  void SetParent(Transform* parent, bool keepWorldPose = true);
  int32_t ChildCount() const;
  Transform* ChildAt(int32_t index) const;
  // A child by name, or a path of names separated by '/'.
  Transform* FindChild(std::string_view path) const;

  // Grows whenever this transform or an ancestor moves; physics and rendering
  // compare it with the value they last saw.
  uint64_t WorldStamp() const;

 protected:
  bool CanBeDisabled() const override { return false; }

 private:
  // The world matrix and the world stamp it was made at. A copy (a spawned
  // object) starts without one: its parent is another.
  struct WorldCache {
    static constexpr uint64_t NONE = UINT64_MAX;
    glm::mat4 Matrix{1.f};
    uint64_t Stamp = NONE;
    WorldCache() = default;
    WorldCache(const WorldCache&) {}
    WorldCache& operator=(const WorldCache&) {
      Stamp = NONE;
      return *this;
    }
  };
  // The world matrix, made again only when the chain moved; stamp is the world stamp.
  const glm::mat4& CachedWorld(uint64_t& stamp) const;
  void Touch();
  mutable WorldCache m_World;
  glm::vec3 m_LocalPosition{0.f};
  glm::quat m_LocalRotation{1.f, 0.f, 0.f, 0.f};
  glm::vec3 m_LocalScale{1.f};
  uint64_t m_Stamp = 0;
};

}  // namespace engine
