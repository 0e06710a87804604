#pragma once
// Holds a panel's answer picture renderer; the gate puts the picture in.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ReferenceVisitor.h"
#include "engine/render/SpriteDrawer.h"

namespace game {

class AnswerWall : public engine::Component {
 public:
  ENGINE_COMPONENT(AnswerWall)
  ENGINE_REFERENCES(m_AnswerSprite)
  engine::SpriteDrawer* AnswerSprite() const { return m_AnswerSprite.Get(); }
  void SetAnswerSprite(engine::SpriteDrawer* sprite) { m_AnswerSprite.Reset(sprite); }

 private:
  engine::Ref<engine::SpriteDrawer> m_AnswerSprite;
};

}  // namespace game
