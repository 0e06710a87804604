#pragma once
// The debug panel's controls. Each listens to the click of one or two buttons
// (subscribed when it starts, never unsubscribed: the buttons go with the
// panel) and changes a shared asset in place, so every reader sees the change
// at once; none keeps state of its own.
//   DebugMenuButton        opens/closes the panel; the panel is shown exactly
//                          while the player pause holds
//   PlayerSpeedDebug       forward speed +/- m_ChangeValue (no bounds)
//   SideMoveSpeedDebug     sideways speed +/- m_ChangeValue (no bounds)
//   CorrectAccelerateDebug switches the speed-up on correct answers
//   SkinChangeDebug        next skin (cyclic) after the one worn, colour index back to 0
//   ColorChangeDebug       next colour of the current skin (cyclic)
//   CameraChangeDebug      next main camera
//   StageSelectDebug       stage number +/- 1, clamped to [1, max]
//   StageNumberDebug       shows the stage number when the stage has loaded
//   ReloadDebug            lifts the player pause, then reloads the active scene
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameProgressData.h"
#include "game/data/ModelData.h"
#include "game/data/PlayerData.h"
#include "game/frame/SceneEvents.h"
#include "game/ui/ButtonController.h"

namespace game {

class DebugMenuButton final : public engine::Component {
 public:
  ENGINE_COMPONENT(DebugMenuButton)
  ENGINE_REFERENCES(m_DebugMenu01, m_ButtonController)
  void SetDebugMenu01(engine::SceneObject* v) { m_DebugMenu01.Reset(v); }
  void SetButtonController(ButtonController* v) { m_ButtonController.Reset(v); }
  void OnStart() override;
  void OnClick();

 private:
  engine::Ref<engine::SceneObject> m_DebugMenu01;
  engine::Ref<ButtonController> m_ButtonController;
};

// Forward and sideways speed steppers share their shape.
class SpeedDebugBase : public engine::Component {
 public:
  ENGINE_REFERENCES(m_PlayerData, m_PlusButton, m_MinusButton, m_SpeedText)
  void SetPlayerData(PlayerData* v) { m_PlayerData.Reset(v); }
  float ChangeValue() const { return m_ChangeValue; }
  void SetChangeValue(float v) { m_ChangeValue = v; }
  void SetPlusButton(ButtonController* v) { m_PlusButton.Reset(v); }
  void SetMinusButton(ButtonController* v) { m_MinusButton.Reset(v); }
  void SetSpeedText(engine::Text* v) { m_SpeedText.Reset(v); }
  void OnStart() override;
  void OnPlus() { Step(m_ChangeValue); }
  void OnMinus() { Step(-m_ChangeValue); }

 protected:
  explicit SpeedDebugBase(float changeValue) : m_ChangeValue(changeValue) {}
  virtual float Get(const PlayerData& d) const = 0;
  virtual void Set(PlayerData& d, float v) const = 0;

 private:
  void Step(float by);
  void Show();
  engine::Ref<PlayerData> m_PlayerData;
  float m_ChangeValue;
  engine::Ref<ButtonController> m_PlusButton;
  engine::Ref<ButtonController> m_MinusButton;
  engine::Ref<engine::Text> m_SpeedText;
};

class PlayerSpeedDebug final : public SpeedDebugBase {
 public:
  ENGINE_COMPONENT(PlayerSpeedDebug)
  PlayerSpeedDebug() : SpeedDebugBase(0.5f) {}

 protected:
  float Get(const PlayerData& d) const override { return d.ForwardMoveSpeed(); }
  void Set(PlayerData& d, float v) const override { d.SetForwardMoveSpeed(v); }
};

class SideMoveSpeedDebug final : public SpeedDebugBase {
 public:
  ENGINE_COMPONENT(SideMoveSpeedDebug)
  SideMoveSpeedDebug() : SpeedDebugBase(0.05f) {}

 protected:
  float Get(const PlayerData& d) const override { return d.SideMoveSpeed(); }
  void Set(PlayerData& d, float v) const override { d.SetSideMoveSpeed(v); }
};

class CorrectAccelerateDebug final : public engine::Component {
 public:
  ENGINE_COMPONENT(CorrectAccelerateDebug)
  ENGINE_REFERENCES(m_ButtonController, m_PlayerData, m_ToggleImage)
  void SetButtonController(ButtonController* v) { m_ButtonController.Reset(v); }
  void SetPlayerData(PlayerData* v) { m_PlayerData.Reset(v); }
  void SetToggleImage(engine::Image* v) { m_ToggleImage.Reset(v); }
  void OnStart() override;
  void OnClick();

 private:
  void Show();
  engine::Ref<ButtonController> m_ButtonController;
  engine::Ref<PlayerData> m_PlayerData;
  engine::Ref<engine::Image> m_ToggleImage;
};

class SkinChangeDebug final : public engine::Component {
 public:
  ENGINE_COMPONENT(SkinChangeDebug)
  ENGINE_REFERENCES(m_ButtonController, m_ModelData)
  void SetButtonController(ButtonController* v) { m_ButtonController.Reset(v); }
  void SetModelData(ModelData* v) { m_ModelData.Reset(v); }
  void OnStart() override;
  void OnClick();

 private:
  engine::Ref<ButtonController> m_ButtonController;
  engine::Ref<ModelData> m_ModelData;
};

class ColorChangeDebug final : public engine::Component {
 public:
  ENGINE_COMPONENT(ColorChangeDebug)
  ENGINE_REFERENCES(m_ModelData, m_ButtonController)
  void SetModelData(ModelData* v) { m_ModelData.Reset(v); }
  void SetButtonController(ButtonController* v) { m_ButtonController.Reset(v); }
  void OnStart() override;
  void OnClick();

 private:
  engine::Ref<ModelData> m_ModelData;
  engine::Ref<ButtonController> m_ButtonController;
};

class CameraChangeDebug final : public engine::Component {
 public:
  ENGINE_COMPONENT(CameraChangeDebug)
  ENGINE_REFERENCES(m_ButtonConteroller)
  void SetButtonConteroller(ButtonController* v) { m_ButtonConteroller.Reset(v); }
  void OnStart() override;
  void OnClick();

 private:
  engine::Ref<ButtonController> m_ButtonConteroller;
};

class StageSelectDebug final : public engine::Component {
 public:
  ENGINE_COMPONENT(StageSelectDebug)
  ENGINE_REFERENCES(m_GameProgressData, m_SceneEvents, m_PlusButton, m_MinusButton, m_NumberText)
  void SetGameProgressData(GameProgressData* v) { m_GameProgressData.Reset(v); }
  void SetSceneEvents(SceneEvents* v) { m_SceneEvents.Reset(v); }
  void SetPlusButton(ButtonController* v) { m_PlusButton.Reset(v); }
  void SetMinusButton(ButtonController* v) { m_MinusButton.Reset(v); }
  void SetNumberText(engine::Text* v) { m_NumberText.Reset(v); }
  void OnStart() override;
  void OnDestroyed() override;
  void OnPlus() { Step(1); }
  void OnMinus() { Step(-1); }
  void OnLoadCompleated();

 private:
  void Step(int32_t by);
  engine::Ref<GameProgressData> m_GameProgressData;
  engine::Ref<SceneEvents> m_SceneEvents;
  engine::Ref<ButtonController> m_PlusButton;
  engine::Ref<ButtonController> m_MinusButton;
  engine::Ref<engine::Text> m_NumberText;
};

class StageNumberDebug final : public engine::Component {
 public:
  ENGINE_COMPONENT(StageNumberDebug)
  ENGINE_REFERENCES(m_GameProgressData, m_SceneEvents, m_StageNumber)
  void SetGameProgressData(GameProgressData* v) { m_GameProgressData.Reset(v); }
  void SetSceneEvents(SceneEvents* v) { m_SceneEvents.Reset(v); }
  void SetStageNumber(engine::Text* v) { m_StageNumber.Reset(v); }
  void OnStart() override;
  void OnDestroyed() override;
  void OnLoadCompleted();

 private:
  engine::Ref<GameProgressData> m_GameProgressData;
  engine::Ref<SceneEvents> m_SceneEvents;
  engine::Ref<engine::Text> m_StageNumber;
};

class ReloadDebug final : public engine::Component {
 public:
  ENGINE_COMPONENT(ReloadDebug)
  ENGINE_REFERENCES(m_ButtonController)
  void SetButtonController(ButtonController* v) { m_ButtonController.Reset(v); }
  void OnStart() override;
  void OnClick();

 private:
  engine::Ref<ButtonController> m_ButtonController;
};

}  // namespace game
