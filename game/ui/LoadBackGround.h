#pragma once
// Covers the screen with the loading picture from the start of the game scene
// until SceneEvents.OnLoadCompleted says the stage has been built.
#include "engine/ui/Image.h"
#include "game/frame/SceneEvents.h"

namespace game {

class LoadBackGround final : public engine::Component {
 public:
  ENGINE_COMPONENT(LoadBackGround)
  ENGINE_REFERENCES(m_SceneEvents, m_BackGround)

  void SetSceneEvents(SceneEvents* v) { m_SceneEvents.Reset(v); }
  void SetBackGround(engine::Image* v) { m_BackGround.Reset(v); }

  void OnStart() override;
  void OnDestroyed() override;
  void OnLoadCompleted();

 private:
  engine::Ref<SceneEvents> m_SceneEvents;
  engine::Ref<engine::Image> m_BackGround;
};

}  // namespace game
