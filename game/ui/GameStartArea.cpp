/*
 * Keeps the start screen up until a press and closes it when the fade has run. OnBehaviourStart
 * subscribes to the press and starts the pulse, OnPointerClick replaces the pulse with the fade,
 * and GameStartCoroutine ends in TopMenuStart, which tells the listeners and switches the objects
 * off. m_TaptoPlayCoroutine holds the running pulse, with 0 for none.
 */
#include "game/ui/GameStartArea.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {
namespace {
void SetSwitchedOn(const engine::Ref<engine::SceneObject>& go, bool active) {
  if (engine::SceneObject* o = go.Get()) o->SetSwitchedOn(active);
}
}  // namespace

void GameStartArea::OnBehaviourStart() {
  SetSwitchedOn(m_Title, IS_GAMEPLAY_START_FIRST);
  if (ButtonController* b = m_ButtonController.Get())
    b->OnPointerDownAction += Action::Bind(this, &GameStartArea::OnPointerClick);
  if (engine::Image* i = m_TaptoPlayImage.Get()) i->SetEnabled(true);
  m_TaptoPlayCoroutine = StartRoutine(TaptoPlayCoroutine());
}

engine::Routine GameStartArea::TaptoPlayCoroutine() {
  for (;;) {
    // The scale stays between 0.9 and 1.1, and one pulse takes 2 * pi / 3, about 2.1 seconds of
    // game time.
    const float s = 1.f + PULSE_AMPLITUDE * std::sin(PULSE_RATE * engine::Time::GameTime());
    m_CurrentTaptoPlaySize = glm::vec3(s);
    if (engine::UiTransform* t = m_TaptoPlayTransform.Get()) t->GetTransform().SetLocalScale(m_CurrentTaptoPlaySize);
    co_yield nullptr;
  }
}

void GameStartArea::OnPointerClick() {
  StopRoutine(m_TaptoPlayCoroutine);
  m_TaptoPlayCoroutine = 0;
  // The pulse stops at whatever size it had reached, so the prompt is put back to its normal scale
  // before it flashes.
  if (engine::UiTransform* t = m_TaptoPlayTransform.Get()) t->GetTransform().SetLocalScale(glm::vec3(1.f));
  StartRoutine(GameStartCoroutine());
}

engine::Routine GameStartArea::GameStartCoroutine() {
  float count = 0.f, effectCount = 0.f;
  // The starting colours are read once: blending each frame from the already faded background
  // would make the fade run ahead of count.
  const glm::vec4 titleColor = m_TitleImage ? m_TitleImage->Color() : glm::vec4(1.f);
  const glm::vec4 bgColor = m_BackGroundImage ? m_BackGroundImage->Color() : glm::vec4(1.f);
  const glm::vec4 targetColor(1.f, 1.f, 1.f, 0.f);
  for (;;) {
    // With frames of 0.02 s the sum reads 0.02, 0.04, 0.06, so the prompt toggles every third
    // frame.
    if (effectCount > FLASH_INTERVAL) {
      if (engine::Image* i = m_TaptoPlayImage.Get()) i->SetEnabled(!i->Enabled());
      effectCount = 0.f;
    }
    // The loop ends before it would draw with count above 1, so this alpha does not fall below 0.
    if (engine::Image* i = m_TitleImage.Get()) i->SetColor({titleColor.x, titleColor.y, titleColor.z, 1.f - count});
    if (engine::Image* i = m_BackGroundImage.Get())
      i->SetColor(glm::mix(bgColor, targetColor, std::clamp(count, 0.f, 1.f)));
    effectCount += engine::Time::Delta();
    count += engine::Time::Delta();
    co_yield nullptr;
    if (count > 1.f) break;
  }
  TopMenuStart();
}

void GameStartArea::TopMenuStart() {
  if (engine::Image* i = m_GameStartArea.Get()) i->SetEnabled(false);
  // Raised while IS_GAMEPLAY_START_FIRST is still unchanged, so a listener can tell whether this
  // was the first stage.
  if (UIEvents* e = m_UIEvents.Get(); e && e->OnTouchGameStartArea.HasListeners()) e->OnTouchGameStartArea.Invoke();
  if (m_TaptoPlayCoroutine) StopRoutine(m_TaptoPlayCoroutine);
  m_TaptoPlayCoroutine = 0;
  IS_GAMEPLAY_START_FIRST = false;
  SetSwitchedOn(m_Title, false);
  SetSwitchedOn(m_TaptoPlay, false);
  SetSwitchedOn(m_BackGround, false);
  Owner().SetSwitchedOn(false);
}

}  // namespace game
