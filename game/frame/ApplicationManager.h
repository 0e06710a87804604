#pragma once
// Application-level hook in the frame list. It reads the escape key and does
// nothing with it, so escape has no effect anywhere in the game.
#include "game/frame/SingletonComponent.h"

namespace game {

class ApplicationManager final : public SingletonComponent<ApplicationManager> {
 public:
  ENGINE_COMPONENT(ApplicationManager)
  void ApplicationManageUpdate();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace game
