#pragma once
// Shown over the loading picture when the stage cannot load: as soon as an
// error line is logged (start-up, or this scene load) before
// SceneEvents.OnLoadCompleted, the panel opens and lists the lines, which name
// the broken table or tuning file and say why. A stage that loads after all
// closes it. The lines come from ContentErrorLog.
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/frame/SceneEvents.h"

namespace game {

class LoadErrorPanel final : public engine::Component {
 public:
  ENGINE_COMPONENT(LoadErrorPanel)
  ENGINE_REFERENCES(m_SceneEvents, m_Panel, m_MessageText)
  static constexpr size_t MAX_SHOWN = 5;

  void SetSceneEvents(SceneEvents* v) { m_SceneEvents.Reset(v); }
  void SetPanel(engine::SceneObject* v) { m_Panel.Reset(v); }
  void SetMessageText(engine::Text* v) { m_MessageText.Reset(v); }
  // The line under the first MAX_SHOWN lines, the rest's number at {count}.
  void SetMoreWord(std::string v) { m_MoreWord = std::move(v); }

  // The lines this panel shows now (empty: nothing is wrong).
  std::vector<std::string> ShownLines() const;

  uint32_t EnginePhases() const override { return engine::kPhaseFrame; }
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;
  void OnLoadCompleted();

 private:
  std::string m_MoreWord = "(+{count})";
  engine::Ref<SceneEvents> m_SceneEvents;
  engine::Ref<engine::SceneObject> m_Panel;
  engine::Ref<engine::Text> m_MessageText;
  size_t m_FirstSceneLine = 0;
  size_t m_ShownCount = 0;
  bool m_IsLoadCompleted = false;
};

}  // namespace game
