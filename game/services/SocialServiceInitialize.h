#pragma once
// Starts the social service when its object is created: an initialised client
// only reports the app activation; otherwise it is initialised, activating the
// app when that succeeded. While the service hides the game, time stops.
#include "engine/core/Component.h"

namespace game {

class SocialServiceInitialize : public engine::Component {
 public:
  ENGINE_COMPONENT(SocialServiceInitialize)
  static constexpr const char* INIT_FAILED_LOG = "Social service failed to initialise";

  void OnCreate() override;

 private:
  void InitCallback();
  void OnHideGame(bool isGameShown);
};

}  // namespace game
