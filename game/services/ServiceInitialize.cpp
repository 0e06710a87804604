/*
 * Connects two start-up components to the service clients. The social one initialises its client
 * or just activates the app, and the analytics one initialises its client before registering as
 * listener.
 */
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/services/AnalyticsServiceInitialize.h"
#include "game/services/Services.h"
#include "game/services/SocialServiceInitialize.h"

namespace game {

void SocialServiceInitialize::OnCreate() {
  services::SocialClient& social = services::Social();
  if (social.IsInitialized()) {
    social.ActivateApp();
    return;
  }
  social.Initialize(Callback<>::Bind(this, &SocialServiceInitialize::InitCallback),
                    Callback<bool>::Bind(this, &SocialServiceInitialize::OnHideGame));
}

void SocialServiceInitialize::InitCallback() {
  // The callback also runs after a failed start-up, so the state is asked again.
  if (services::Social().IsInitialized())
    services::Social().ActivateApp();
  else
    engine::Log::Info(INIT_FAILED_LOG);
}

void SocialServiceInitialize::OnHideGame(bool isGameShown) { engine::Time::SetScale(isGameShown ? 1.f : 0.f); }

void AnalyticsServiceInitialize::OnStart() {
#if defined(__APPLE__) && defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE
  engine::Log::Info(IPHONE_LOG);
#else
  engine::Log::Info(OTHER_LOG);
#endif
  services::Analytics().Initialize();
  // A client that already knows the outcome may call back from inside this call.
  services::Analytics().SetTrackingListener(this);
}

// The client holds a plain pointer to this component, which must not outlive it.
void AnalyticsServiceInitialize::OnDestroyed() { services::Analytics().SetTrackingListener(nullptr); }

}  // namespace game
