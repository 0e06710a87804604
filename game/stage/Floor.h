#pragma once
// One floor tile. Its scale part carries the tile's size: local scale z is the
// tile's length along the corridor (the template's length is the spacing of
// the tiles), x its width.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ReferenceVisitor.h"
#include "engine/core/Transform.h"

namespace game {

class Floor : public engine::Component {
 public:
  ENGINE_COMPONENT(Floor)
  ENGINE_REFERENCES(m_ScaleTransform)
  engine::Transform* ScaleTransform() const { return m_ScaleTransform.Get(); }
  void SetScaleTransform(engine::Transform* t) { m_ScaleTransform.Reset(t); }

 private:
  engine::Ref<engine::Transform> m_ScaleTransform;
};

}  // namespace game
