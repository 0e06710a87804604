// The local service clients and the two start-up components, in a real scene.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/resources/ApplicationPaths.h"
#include "game/services/AnalyticsServiceInitialize.h"
#include "game/services/Services.h"
#include "game/services/SocialServiceInitialize.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace {

// The tests run the default service clients and the two start-up components in a live scene, then
// read back what the clients wrote. SetUp points the persistent folder at a fresh temporary
// directory and passes null clients, after which calls through Social() go to a client that writes
// services.jsonl in that folder. Stage adds the social component before the analytics one, and the
// expected order of lines rests on that. The folder and the clients are process-wide state, so
// TearDown resets them, and a test that swaps either one relies on that reset.
class ServicesTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::ApplicationPaths::SetPersistentDir(m_Dir);
    game::services::SetSocial(nullptr);
    game::services::SetAnalytics(nullptr);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    game::services::SetSocial(nullptr);
    game::services::SetAnalytics(nullptr);
    engine::ApplicationPaths::SetPersistentDir("");
  }
  // Returns the lines in file order without their newlines. If the file was not written, the
  // stream fails to open and the result is empty, so a missing log shows up as a mismatch and not
  // as a crash.
  std::vector<std::string> Lines() {
    std::ifstream in(m_Dir + "/services.jsonl");
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }
  void Stage(engine::Scene& s) {
    engine::SceneObject& go = s.CreateObject("Services");
    go.Add<game::SocialServiceInitialize>();
    go.Add<game::AnalyticsServiceInitialize>();
  }
  testsupport::TempDir m_Temp;
  // Must stay below m_Temp: members are initialised in order of declaration, and this one reads
  // the directory's path from it.
  const std::string m_Dir = m_Temp.Str();
};

TEST_F(ServicesTest, FirstStageInitialisesLaterStagesOnlyActivate) {
  Register("Game", [this](engine::Scene& s) { Stage(s); });
  LoadNow("Game");
  Frames(1);
  LoadNow("Game");
  Frames(1);
  // The comparison is exact, in order and count. The scene is staged twice, yet social
  // "Initialize" and the tracking question appear once, while "ActivateApp" and the analytics
  // "Initialize" come back after the reload.
  const std::vector<std::string> expected = {
      R"({"service":"social","call":"Initialize"})",
      R"({"service":"social","call":"ActivateApp"})",
      R"({"service":"analytics","call":"Initialize"})",
      R"({"service":"analytics","call":"TrackingAuthorisation","outcome":"not_determined"})",
      R"({"service":"analytics","call":"Initialize"})",
      R"({"service":"social","call":"ActivateApp"})",
      R"({"service":"analytics","call":"Initialize"})",
  };
  EXPECT_EQ(Lines(), expected);
  EXPECT_EQ(Logs().Count(game::AnalyticsServiceInitialize::OTHER_LOG), 2);
}

// A client that fails to start and hides the game while it shows its own screen.
class FailingSocial final : public game::services::SocialClient {
 public:
  bool IsInitialized() const override { return false; }
  void Initialize(game::Callback<> done, game::Callback<bool> hide) override {
    hide(false);
    // Read between the two hide calls because the pause exists only there: hide(false) takes the
    // time scale to 0 and hide(true) brings it back to 1 before the test can look.
    Scale = engine::Time::Scale();
    hide(true);
    done();
  }
  void ActivateApp() override { ++Activations; }
  void LogAppEvent(const std::string&) override {}
  // Starts at a value that is neither the paused 0 nor the running 1, so the test fails if
  // Initialize is not called.
  float Scale = -1.f;
  int Activations = 0;
};

TEST_F(ServicesTest, FailedStartIsLoggedAndHidingTheGameStopsTime) {
  auto client = std::make_unique<FailingSocial>();
  // The raw pointer is taken before the client is moved away, and stays usable only until TearDown
  // replaces the client.
  FailingSocial* social = client.get();
  game::services::SetSocial(std::move(client));
  Register("Game", [](engine::Scene& s) { s.CreateObject("S").Add<game::SocialServiceInitialize>(); });
  LoadNow("Game");
  EXPECT_EQ(social->Scale, 0.f);
  EXPECT_EQ(engine::Time::Scale(), 1.f);
  // IsInitialized still answers false after done(), so the component must log the failure and
  // leave out the activation.
  EXPECT_EQ(social->Activations, 0);
  EXPECT_EQ(Logs().Count(game::SocialServiceInitialize::INIT_FAILED_LOG), 1);
}

// Whatever stands in the file's place, the calls return at once, nothing
// outside the data folder is written, and the failure is logged once.
TEST_F(ServicesTest, WhatIsNotAFileOfItsOwnIsNeverWrittenNorWaitedFor) {
  namespace fs = std::filesystem;
  const fs::path outside = fs::path(m_Dir) / "outside.txt";
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> plant;
    const char* says;
  };
  const std::vector<Case> cases = {
      {"folder", [](const fs::path& p) { fs::create_directories(p); }, "is a directory"},
      {"fifo", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "is a FIFO"},
      {"link", [&](const fs::path& p) { fs::create_symlink(outside, p); }, "symbolic link"},
      {"dangling-link", [](const fs::path& p) { fs::create_symlink(p.parent_path() / "elsewhere", p); },
       "symbolic link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path dir = fs::path(m_Dir) / c.name;
    fs::create_directories(dir);
    // Opening for output truncates, so the target holds exactly "kept" at the start of each case.
    // A write through the symbolic link would change it.
    std::ofstream(outside) << "kept\n";
    const fs::path file = dir / game::services::SERVICES_FILE_NAME;
    c.plant(file);
    engine::ApplicationPaths::SetPersistentDir(dir.string());
    engine::LogCapture log;
    // The calls run on their own thread because opening a FIFO for writing can block until a
    // reader appears. The test thread can then time the wait, and get() below joins the calls
    // before the log is read.
    auto calls = std::async(std::launch::async, [] {
      game::services::Social().LogAppEvent(game::services::LEVEL_ACHIEVED_EVENT);
      game::services::Social().ActivateApp();
    });
    if (calls.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ::close(::open(file.c_str(), O_RDONLY | O_NONBLOCK));  // lets a blocked writer go
      ADD_FAILURE() << "a call waited on the planted file";
    }
    calls.get();
    // Two calls are made but one message is expected. The capture is new for each case, and so is
    // the folder.
    EXPECT_EQ(log.CountContaining("Service calls cannot be written"), 1);
    EXPECT_EQ(log.CountContaining(c.says), 1);
    // Concerns the dangling link: an open that follows it and may create files would bring
    // "elsewhere" into being.
    EXPECT_FALSE(fs::exists(dir / "elsewhere"));
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\n");
  }
}

}  // namespace
