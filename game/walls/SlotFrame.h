#pragma once
// The edges of an answer panel's slot: two thin posts that stand at the
// panel's borders once the gate has sized it, so that neighbouring slots read
// apart whatever the answer count. The width comes from the collider that
// spans the panel (its size along x times its object's scale).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ReferenceVisitor.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"

namespace game {

class SlotFrame : public engine::Component {
 public:
  ENGINE_COMPONENT(SlotFrame)
  ENGINE_REFERENCES(m_WidthFrom, m_LeftEdge, m_RightEdge)

  void SetWidthFrom(engine::BoxCollider* c) { m_WidthFrom.Reset(c); }
  void SetEdges(engine::Transform* left, engine::Transform* right) {
    m_LeftEdge.Reset(left);
    m_RightEdge.Reset(right);
  }
  // The panel's width as its collider spans it.
  float Width() const;
  void OnStart() override;

 private:
  engine::Ref<engine::BoxCollider> m_WidthFrom;
  engine::Ref<engine::Transform> m_LeftEdge;
  engine::Ref<engine::Transform> m_RightEdge;
};

}  // namespace game
