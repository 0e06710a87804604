#pragma once
// Holds a panel's answer picture renderer; the gate puts the picture in.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "game/stage/CopiedRefs.h"

namespace game {

class AnswerWall : public engine::Component, public ICopiedRefs {
 public:
  ENGINE_COMPONENT(AnswerWall)
  engine::SpriteRenderer* AnswerSprite() const { return m_AnswerSprite.Get(); }
  void SetAnswerSprite(engine::SpriteRenderer* sprite) { m_AnswerSprite.Reset(sprite); }
  void RemapCopiedRefs(const engine::SceneObject& original, engine::SceneObject& copy) override {
    copiedrefs::Remap(m_AnswerSprite, original, copy);
  }

 private:
  engine::Ref<engine::SpriteRenderer> m_AnswerSprite;
};

}  // namespace game
