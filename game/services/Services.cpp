/*
 * Provides the social and analytics clients the game talks to, with local versions that record
 * calls instead of contacting a network. Each slot creates its local client on first use, and the
 * setters swap in another. The local clients write through Append, which sends a line to the event
 * log first and then to the services file.
 */
#include "game/services/Services.h"

#include <filesystem>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutputFile.h"
#include "engine/resources/ApplicationPaths.h"
#include "game/frame/EventLog.h"

namespace game::services {
namespace {

// Appends one line to the services file; a failure is logged (once per path).
// The file is the game's own: a link planted there is not followed, and a FIFO
// or a device is refused without waiting.
void Append(const nlohmann::ordered_json& line) {
  // The event log takes the unordered JSON type, so the ordered line is converted through its
  // text.
  EventLog::Record("Service", nlohmann::json::parse(line.dump()));
  static std::string s_FailedPath;
  const std::string path =
      (std::filesystem::path(engine::ApplicationPaths::PersistentDir()) / SERVICES_FILE_NAME).string();
  engine::OutputFile::Rules rules;
  rules.How = engine::OutputFile::Mode::Append;
  rules.FollowLinks = false;
  rules.Permissions = 0600;
  const engine::OutputFile::Opened out = engine::OutputFile::Open(path, rules);
  std::string error = out.Error;
  // The descriptor is closed whether or not the write succeeded, and a failed close counts as a
  // failure too, since it can report a late write error.
  if (out.Fd >= 0) {
    const bool written = engine::OutputFile::WriteAll(out.Fd, line.dump() + "\n", error);
    const bool closed = ::close(out.Fd) == 0;
    if (written && closed) return;
    if (written) error = "cannot close \"" + path + "\"";
  }
  // Just the last failed path is remembered, so a change of directory that fails again is logged
  // anew.
  if (s_FailedPath == path) return;
  s_FailedPath = path;
  engine::Log::Warning("Service calls cannot be written to \"" + path + "\" (" + error +
                       "); the game goes on without them");
}

class LocalSocialClient final : public SocialClient {
 public:
  bool IsInitialized() const override { return m_Initialized; }
  void Initialize(Callback<> onInitComplete, Callback<bool> onHideGame) override {
    Append({{"service", "social"}, {"call", "Initialize"}});
    // Set before onInitComplete runs, because that callback asks IsInitialized to tell success
    // from failure.
    m_Initialized = true;
    m_OnHideGame = onHideGame;
    onInitComplete();
  }
  void ActivateApp() override { Append({{"service", "social"}, {"call", "ActivateApp"}}); }
  void LogAppEvent(const std::string& name) override {
    Append({{"service", "social"}, {"call", "LogAppEvent"}, {"name", name}});
  }

 private:
  bool m_Initialized = false;
  Callback<bool> m_OnHideGame;  // the local client never hides the game
};

class LocalAnalyticsClient final : public AnalyticsClient {
 public:
  void Initialize() override {
    Append({{"service", "analytics"}, {"call", "Initialize"}});
    m_Initialized = true;
    ReportOutcome();
  }
  // Registering and initialising may come in either order: whichever completes the pair reports
  // the outcome.
  void SetTrackingListener(ITrackingAuthorisationListener* listener) override {
    m_Listener = listener;
    ReportOutcome();
  }

 private:
  // A desktop has no tracking prompt: the outcome is "not determined", told once.
  void ReportOutcome() {
    if (!m_Listener || m_Reported || !m_Initialized) return;
    // Set before the listener is told: AnalyticsServiceInitialize answers by calling Initialize
    // again, which comes back here and must stop at the test above.
    m_Reported = true;
    Append({{"service", "analytics"}, {"call", "TrackingAuthorisation"}, {"outcome", "not_determined"}});
    m_Listener->OnTrackingNotDetermined();
  }

  ITrackingAuthorisationListener* m_Listener = nullptr;
  bool m_Initialized = false;
  bool m_Reported = false;
};

// A function-local static is built on first use, so the slot does not depend on the order in which
// other statics are initialised.
std::unique_ptr<SocialClient>& SocialSlot() {
  static std::unique_ptr<SocialClient> s = MakeLocalSocialClient();
  return s;
}
std::unique_ptr<AnalyticsClient>& AnalyticsSlot() {
  static std::unique_ptr<AnalyticsClient> s = MakeLocalAnalyticsClient();
  return s;
}

}  // namespace

std::unique_ptr<SocialClient> MakeLocalSocialClient() { return std::make_unique<LocalSocialClient>(); }
std::unique_ptr<AnalyticsClient> MakeLocalAnalyticsClient() { return std::make_unique<LocalAnalyticsClient>(); }

SocialClient& Social() { return *SocialSlot(); }
AnalyticsClient& Analytics() { return *AnalyticsSlot(); }
// The old client is destroyed here, so a reference taken earlier from Social() must not be used
// afterwards.
void SetSocial(std::unique_ptr<SocialClient> client) {
  SocialSlot() = client ? std::move(client) : MakeLocalSocialClient();
}
void SetAnalytics(std::unique_ptr<AnalyticsClient> client) {
  AnalyticsSlot() = client ? std::move(client) : MakeLocalAnalyticsClient();
}

}  // namespace game::services
