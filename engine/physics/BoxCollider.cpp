/*
 * Setters store the box's dimensions and mark the shape changed, even for an equal value.
 */
#include "engine/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace engine {

void BoxCollider::SetSize(glm::vec3 size) {
  // A size of (-2, 1, 1) is stored as (2, 1, 1).
  m_Size = glm::abs(size);
  MarkShapeChanged();
}

void BoxCollider::SetCenter(glm::vec3 center) {
  m_Center = center;
  MarkShapeChanged();
}

}  // namespace engine
