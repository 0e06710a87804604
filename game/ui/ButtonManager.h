#pragma once
// Makes the game's touch controls mutually exclusive: remembers the one button
// being pressed. While it is held no other ButtonController accepts a press;
// the button clears it again when its last finger leaves or when it is disabled.
#include "game/frame/DebugViewAttribute.h"
#include "game/frame/SingletonComponent.h"

namespace game {

class ButtonController;

class ButtonManager final : public SingletonComponent<ButtonManager>, public IDebugView {
 public:
  ENGINE_COMPONENT(ButtonManager)
  ENGINE_REFERENCES(m_ActiveButton)
  // Defined with ButtonController, the type it refers to.
  void CollectDebugView(DebugViewAttribute& view) const override;  // the fields marked for the debug view

  ButtonController* ActiveButton() const { return m_ActiveButton.Get(); }
  void SetActiveButton(ButtonController* button) { m_ActiveButton.Reset(button); }

 private:
  engine::Ref<ButtonController> m_ActiveButton;
};

}  // namespace game
