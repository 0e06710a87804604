#pragma once
// The game's two outside services behind small client interfaces: a social
// network (start-up, app activation, the level milestone) and analytics
// (start-up, tracking authorisation). The default clients are local: each
// call appends one JSON object per line to "<persistent data dir>/services.jsonl"
// ({"service":"social","call":"ActivateApp"}) and writes the same fields as a
// "Service" line to the event log. A network client can replace either with
// SetSocial / SetAnalytics. A failure to write the file is logged once and
// never stops the game. Main thread only.
#include <memory>
#include <string>

#include "game/frame/Callback.h"

namespace game::services {

inline constexpr const char* SERVICES_FILE_NAME = "services.jsonl";
// The social service's standard name of the level-achieved app event.
inline constexpr const char* LEVEL_ACHIEVED_EVENT = "level_achieved";

class SocialClient {
 public:
  virtual ~SocialClient() = default;
  virtual bool IsInitialized() const = 0;
  // onInitComplete runs when the start-up has finished (or failed: ask
  // IsInitialized); onHideGame(isGameShown) whenever the service's own screens
  // hide or show the game.
  virtual void Initialize(Callback<> onInitComplete, Callback<bool> onHideGame) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& name) = 0;
};

// The four outcomes of the tracking authorisation, reported to a listener.
class ITrackingAuthorisationListener {
 public:
  virtual ~ITrackingAuthorisationListener() = default;
  virtual void OnTrackingNotDetermined() = 0;
  virtual void OnTrackingRestricted() = 0;
  virtual void OnTrackingDenied() = 0;
  virtual void OnTrackingAuthorized() = 0;
};

class AnalyticsClient {
 public:
  virtual ~AnalyticsClient() = default;
  virtual void Initialize() = 0;
  // The listener is told the outcome once it is known; null removes it.
  virtual void SetTrackingListener(ITrackingAuthorisationListener* listener) = 0;
};

SocialClient& Social();
AnalyticsClient& Analytics();
// Replaces a client (null puts the local default back).
void SetSocial(std::unique_ptr<SocialClient> client);
void SetAnalytics(std::unique_ptr<AnalyticsClient> client);

// The local clients, for tests and as the defaults.
std::unique_ptr<SocialClient> MakeLocalSocialClient();
std::unique_ptr<AnalyticsClient> MakeLocalAnalyticsClient();

}  // namespace game::services
