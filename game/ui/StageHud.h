#pragma once
// The heads-up display while running: the stage number and the diamond total.
// Both are read from the progress record every frame (the record is the one
// truth, whoever changes it); a diamond pick-up (PlayerEvents.OnGetDiamond)
// makes the total pop: its scale jumps to PopScale and eases back to 1 over
// PopSeconds of game time. Hidden until the run starts
// (UIEvents.OnTouchGameStartArea) and again at the goal (StageEvents.OnGoal).
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/data/GameProgressData.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"

namespace game {

class StageHud final : public engine::Component {
 public:
  ENGINE_COMPONENT(StageHud)
  ENGINE_REFERENCES(m_GameProgressData, m_PlayerEvents, m_UIEvents, m_StageEvents, m_Panel, m_StageText, m_DiamondText)

  void SetGameProgressData(GameProgressData* v) { m_GameProgressData.Reset(v); }
  void SetPlayerEvents(PlayerEvents* v) { m_PlayerEvents.Reset(v); }
  void SetUIEvents(UIEvents* v) { m_UIEvents.Reset(v); }
  void SetStageEvents(StageEvents* v) { m_StageEvents.Reset(v); }
  void SetPanel(engine::SceneObject* v) { m_Panel.Reset(v); }
  void SetStageText(engine::Text* v) { m_StageText.Reset(v); }
  void SetDiamondText(engine::Text* v) { m_DiamondText.Reset(v); }
  // The stage label's word, the number at {stage} ("STAGE {stage}").
  void SetStageFormat(std::string v) { m_StageFormat = std::move(v); }
  void SetPopScale(float v) { m_PopScale = v; }
  void SetPopSeconds(float v) { m_PopSeconds = v; }

  // The diamond label's current scale (1 when not popping).
  float DiamondScale() const;

  uint32_t EnginePhases() const override { return engine::kPhaseFrame; }
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

  void OnGetDiamond();
  void OnTouchGameStartArea();
  void OnGoal();

 private:
  void Show(bool on);

  engine::Ref<GameProgressData> m_GameProgressData;
  engine::Ref<PlayerEvents> m_PlayerEvents;
  engine::Ref<UIEvents> m_UIEvents;
  engine::Ref<StageEvents> m_StageEvents;
  engine::Ref<engine::SceneObject> m_Panel;
  engine::Ref<engine::Text> m_StageText;
  engine::Ref<engine::Text> m_DiamondText;
  std::string m_StageFormat = "{stage}";
  float m_PopScale = 1.4f;
  float m_PopSeconds = 0.25f;
  float m_PopLeft = 0.f;  // game seconds left of the pop
};

}  // namespace game
