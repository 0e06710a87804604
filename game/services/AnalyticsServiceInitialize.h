#pragma once
// Starts the analytics service when its object starts, and starts it again on
// each tracking-authorisation outcome, whatever it is.
#include "engine/core/Component.h"
#include "game/services/Services.h"

namespace game {

class AnalyticsServiceInitialize : public engine::Component, public services::ITrackingAuthorisationListener {
 public:
  ENGINE_COMPONENT(AnalyticsServiceInitialize)
  static constexpr const char* IPHONE_LOG = "Analytics service initialised for iPhone";
  static constexpr const char* OTHER_LOG = "Analytics service initialised";

  void OnStart() override;
  void OnDestroyed() override;

  void OnTrackingNotDetermined() override { services::Analytics().Initialize(); }
  void OnTrackingRestricted() override { services::Analytics().Initialize(); }
  void OnTrackingDenied() override { services::Analytics().Initialize(); }
  void OnTrackingAuthorized() override { services::Analytics().Initialize(); }
};

}  // namespace game
