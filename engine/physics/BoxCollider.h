#pragma once
// A box-shaped collider: Size (full edge lengths) around Center, both in the
// object's local space and scaled with the object.
#include <glm/vec3.hpp>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  ENGINE_COMPONENT(BoxCollider)

  glm::vec3 Size() const { return m_Size; }
  void SetSize(glm::vec3 size);
  glm::vec3 Center() const { return m_Center; }
  void SetCenter(glm::vec3 center);

  Bounds LocalBounds() const override { return Bounds(m_Center, m_Size); }

 private:
  glm::vec3 m_Size{1.f};
  glm::vec3 m_Center{0.f};
};

}  // namespace engine
