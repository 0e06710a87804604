#pragma once
// The correct panel's slab before it can shatter: a plain slab that asks its
// CorrectWall whether a collision that begins on it is a valid hit and, when it
// is, gets out of the runner's way (its object is deactivated). The breakable
// surface takes its place on the slab with the same contract.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/stage/CopiedRefs.h"
#include "game/walls/CorrectWall.h"

namespace game {

class PlainWallSurface : public engine::Component, public ICopiedRefs {
 public:
  ENGINE_COMPONENT(PlainWallSurface)
  void SetCorrectWall(CorrectWall* wall) { m_CorrectWall.Reset(wall); }
  void OnCollisionBegin(const engine::Collision& collision) override;
  void RemapCopiedRefs(const engine::SceneObject& original, engine::SceneObject& copy) override {
    copiedrefs::Remap(m_CorrectWall, original, copy);
  }

 private:
  engine::Ref<CorrectWall> m_CorrectWall;
};

}  // namespace game
