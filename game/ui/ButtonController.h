#pragma once
// Turns the pointer events of its user interface element into plain callbacks
// (press, click, release) for the game's controls to subscribe to.
//
// Press: accepted only while no other button is held (ButtonManager) and both
// enable flags are set; the first finger raises the down callback, further
// fingers on the same button only count. Click: raised for the active button
// when at most one finger holds it (enable flags are not looked at again).
// Release (pointer leaves, finger lifted, or the component disabled): the
// last finger frees the manager and raises the exit callback.
// A button whose number is -9999 raises the plain callbacks, any other number
// the numbered ones with that number.
#include <cstdint>
#include <functional>

#include "engine/ui/PointerHandlers.h"
#include "game/frame/DebugViewAttribute.h"
#include "game/frame/MulticastCallback.h"
#include "game/ui/ButtonManager.h"

namespace game {

class ButtonController final : public engine::Component,
                               public engine::IPressReceiver,
                               public engine::IReleaseReceiver,
                               public engine::IClickReceiver,
                               public engine::IHoverBeginReceiver,
                               public engine::IHoverEndReceiver,
                               public IDebugView {
 public:
  ENGINE_COMPONENT(ButtonController)
  ENGINE_REFERENCES(m_ButtonManager)
  void CollectDebugView(DebugViewAttribute& view) const override;  // the fields marked for the debug view
  static constexpr int32_t UNNUMBERED = -9999;

  ButtonController() = default;
  // A copy keeps its settings but starts with no subscribers and no fingers.
  ButtonController(const ButtonController& o)
      : Component(o),
        m_EnableInterface(o.m_EnableInterface),
        m_EnableButton(o.m_EnableButton),
        m_iButtonNum(o.m_iButtonNum) {}

  MulticastCallback<> OnPointerDownAction;
  MulticastCallback<> OnPointerExitAction;
  MulticastCallback<> OnPointerClickAction;
  MulticastCallback<int32_t> OnPointerDownAction_num;
  MulticastCallback<int32_t> OnPointerExitAction_num;
  MulticastCallback<int32_t> OnPointerClickAction_num;

  bool EnableButton() const { return m_EnableButton; }
  void SetEnableButton(bool v) { m_EnableButton = v; }
  int32_t iButtonNum() const { return m_iButtonNum; }
  void SetiButtonNum(int32_t v) { m_iButtonNum = v; }
  int32_t TouchCount() const { return m_TouchCount; }

  bool IsButtonEnable() const { return m_EnableButton && m_EnableInterface; }
  // Called on every accepted press of any button (the first finger), before its
  // down callback: the press's sound.
  static inline std::function<void()> PressFeedback;
  void OnPointerExit();

  void OnStart() override;
  void OnDisabled() override;

  void OnPress(const engine::PointerEvent& data) override;
  void OnRelease(const engine::PointerEvent& data) override;
  void OnClick(const engine::PointerEvent& data) override;
  void OnHoverBegin(const engine::PointerEvent& data) override;
  void OnHoverEnd(const engine::PointerEvent& data) override;

 private:
  void Raise(const MulticastCallback<>& plain, const MulticastCallback<int32_t>& numbered) const;

  engine::Ref<ButtonManager> m_ButtonManager;
  bool m_EnableInterface = true;
  bool m_EnableButton = true;
  [[maybe_unused]] bool m_IsClicked = false;  // part of the design; nothing reads it
  int32_t m_TouchCount = 0;
  int32_t m_iButtonNum = UNNUMBERED;
};

}  // namespace game
