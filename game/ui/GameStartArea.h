#pragma once
// The start screen of every stage: background, a pulsing tap-to-play prompt
// and, on the first stage since launch only, the title. A press on the touch
// area (the finger going down) stops the pulse and starts a one-second fade:
// the prompt flashes, title and background fade out; in the frame after the
// fade clock passes 1 s the start screen closes (TopMenuStart) and raises
// UIEvents.OnTouchGameStartArea, never earlier. IS_GAMEPLAY_START_FIRST
// outlives scene reloads and tells the first stage from the later ones.
#include <glm/vec3.hpp>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTransform.h"
#include "game/frame/UIEvents.h"
#include "game/frame/UpdatableBehaviour.h"
#include "game/ui/ButtonController.h"

namespace game {

class GameStartArea final : public UpdatableBehaviour {
 public:
  ENGINE_COMPONENT(GameStartArea)
  ENGINE_REFERENCES(m_ButtonController, m_UIEvents, m_Title, m_TitleImage, m_TaptoPlayTransform, m_TaptoPlay,
                    m_TaptoPlayImage, m_GameStartArea, m_BackGround, m_BackGroundImage)
  static inline bool IS_GAMEPLAY_START_FIRST = true;
  // Pulse: scale 1 + amplitude * sin(rate * game time).
  static constexpr float PULSE_AMPLITUDE = 0.1f;
  static constexpr float PULSE_RATE = 3.f;
  static constexpr float FLASH_INTERVAL = 0.05f;

  // Authoring.
  void SetButtonController(ButtonController* v) { m_ButtonController.Reset(v); }
  void SetUIEvents(UIEvents* v) { m_UIEvents.Reset(v); }
  void SetTitle(engine::SceneObject* v) { m_Title.Reset(v); }
  void SetTitleImage(engine::Image* v) { m_TitleImage.Reset(v); }
  void SetTaptoPlayTransform(engine::UiTransform* v) { m_TaptoPlayTransform.Reset(v); }
  void SetTaptoPlay(engine::SceneObject* v) { m_TaptoPlay.Reset(v); }
  void SetTaptoPlayImage(engine::Image* v) { m_TaptoPlayImage.Reset(v); }
  void SetGameStartArea(engine::Image* v) { m_GameStartArea.Reset(v); }
  void SetBackGround(engine::SceneObject* v) { m_BackGround.Reset(v); }
  void SetBackGroundImage(engine::Image* v) { m_BackGroundImage.Reset(v); }

  glm::vec3 CurrentTaptoPlaySize() const { return m_CurrentTaptoPlaySize; }

  void OnBehaviourStart() override;
  void OnBehaviourDestory() override {}
  void BehaviourUpdate() override {}
  void BehaviourFixedUpdate() override {}
  void BehaviourLateUpdate() override {}

  void OnPointerClick();
  engine::Routine TaptoPlayCoroutine();
  engine::Routine GameStartCoroutine();
  void TopMenuStart();

 private:
  engine::Ref<ButtonController> m_ButtonController;
  engine::Ref<UIEvents> m_UIEvents;
  engine::Ref<engine::SceneObject> m_Title;
  engine::Ref<engine::Image> m_TitleImage;
  engine::Ref<engine::UiTransform> m_TaptoPlayTransform;
  engine::Ref<engine::SceneObject> m_TaptoPlay;
  engine::Ref<engine::Image> m_TaptoPlayImage;
  engine::Ref<engine::Image> m_GameStartArea;
  engine::Ref<engine::SceneObject> m_BackGround;
  engine::Ref<engine::Image> m_BackGroundImage;
  glm::vec3 m_CurrentTaptoPlaySize{1.f};
  engine::RoutineId m_TaptoPlayCoroutine = 0;
};

}  // namespace game
