#pragma once
// Creates the game's user interface canvas from its template when the game
// scene starts (marking it as the real one, not a test copy) and then removes
// its own object.
#include "engine/core/ObjectTemplate.h"
#include "game/frame/SingletonComponent.h"

namespace game {

class UIGenerator final : public SingletonComponent<UIGenerator> {
 public:
  ENGINE_COMPONENT(UIGenerator)
  ENGINE_REFERENCES(m_GameUICanvasTemplate)

  void SetGameUICanvasTemplate(engine::ObjectTemplate* v) { m_GameUICanvasTemplate.Reset(v); }
  void OnStart() override;

 private:
  engine::Ref<engine::ObjectTemplate> m_GameUICanvasTemplate;
};

}  // namespace game
