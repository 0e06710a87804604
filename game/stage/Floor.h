#pragma once
// One floor tile. Its scale part carries the tile's size: local scale z is the
// tile's length along the corridor (the template's length is the spacing of
// the tiles), x its width.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "game/stage/CopiedRefs.h"

namespace game {

class Floor : public engine::Component, public ICopiedRefs {
 public:
  ENGINE_COMPONENT(Floor)
  engine::Transform* ScaleTransform() const { return m_ScaleTransform.Get(); }
  void SetScaleTransform(engine::Transform* t) { m_ScaleTransform.Reset(t); }
  void RemapCopiedRefs(const engine::SceneObject& original, engine::SceneObject& copy) override {
    copiedrefs::Remap(m_ScaleTransform, original, copy);
  }

 private:
  engine::Ref<engine::Transform> m_ScaleTransform;
};

}  // namespace game
