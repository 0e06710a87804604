/*
 * Spawns the interface canvas, clears its debug flag and destroys the spawner; a canvas that
 * starts with the flag set destroys itself.
 */
#include "game/ui/UIGenerator.h"

#include "engine/core/SceneObject.h"
#include "game/ui/GameUICanvas.h"

namespace game {

void UIGenerator::OnStart() {
  if (engine::ObjectTemplate* t = m_GameUICanvasTemplate.Get()) {
    engine::SceneObject& canvas = engine::Spawn(t->Root());
    if (auto* c = canvas.Find<GameUICanvas>()) c->IsDebug = false;
  }
  engine::Destroy(Owner());
}

void GameUICanvas::OnStart() {
  if (IsDebug) engine::Destroy(Owner());
}

}  // namespace game
