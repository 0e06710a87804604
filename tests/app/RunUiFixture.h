#pragma once
// The whole game in process (its scenes, the shipped content, physics, the
// pointer routing) on a 540 x 960 screen with a data folder of its own, driven
// like a player: buttons are found by name in the scene dump's canvas and
// pressed at the middle of their rectangle through the touch input. Restart()
// ends the game and starts it again on the same data folder, as a new launch.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Autoplay.h"
#include "app/GameScenes.h"
#include "app/scenes/SceneDump.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/SkyAndFog.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/ui/PointerRouter.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"
#include "game/player/Player.h"
#include "game/ui/GameStartArea.h"
#include "support/TempDir.h"

namespace runui {

using json = nlohmann::json;

class RunUiFixture : public ::testing::Test {
 protected:
  static constexpr float DT = 1.f / 30.f;
  static constexpr glm::vec2 SCREEN{540.f, 960.f};

  void SetUp() override {
    engine::ApplicationPaths::SetPersistentDir(m_Dir.string());
    m_Log = std::make_unique<engine::LogCapture>();
  }
  void TearDown() override {
    Shutdown();
    m_Log.reset();
    engine::ApplicationPaths::SetPersistentDir("");
  }

  // Launches the game and steps until its first stage is built.
  void Boot() {
    Launch();
    WaitForLoad();
  }
  // Launches the game without waiting for a stage (one may never come).
  void Launch() {
    engine::EngineSettings settings;
    settings.Seed = 1;
    settings.FixedFrames = true;
    engine::SkyAndFog::Reset();
    m_Engine = std::make_unique<engine::Engine>(settings);
    m_Engine->AddSystem<engine::PointerRouter>();
    Idle();
    app::RegisterGameScenes(*m_Engine);
    m_Engine->SharedAssets()
        .Get<game::SceneEvents>("SceneEvents")
        .OnLoadCompleted.Subscribe(game::Action::Bind(this, &RunUiFixture::Loaded));
    if (m_BeforeBoot) m_BeforeBoot(*m_Engine);
    app::BootGame(*m_Engine);
  }
  void Shutdown() {
    if (!m_Engine) return;
    m_Engine->Scenes().UnloadAll();
    m_Engine.reset();
    m_Bot.reset();  // after the engine: the bot stays subscribed to its events
    engine::Input::SetFrameFilter({});
    engine::Input::SetFrame({});
    game::GameStartArea::IS_GAMEPLAY_START_FIRST = true;
  }
  void Restart() {
    Shutdown();
    Boot();
  }
  void Loaded() { ++m_Loads; }
  void WaitForLoad() {
    const int before = m_Loads;
    for (int i = 0; i < 60 && m_Loads == before; ++i) Frames(1);
    ASSERT_GT(m_Loads, before) << "stage built";
  }

  engine::Engine& Eng() { return *m_Engine; }
  template <class T>
  T& Asset(const char* name) {
    return m_Engine->SharedAssets().Get<T>(name);
  }

  // --- input
  static engine::InputFrame Blank() {
    engine::InputFrame f;
    f.ScreenSize = SCREEN;
    f.Orientation = engine::DeviceOrientation::Portrait;
    return f;
  }
  void Idle() { engine::Input::SetFrame(Blank()); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      m_Engine->Step(DT);
      Idle();
    }
  }
  void Step(engine::InputFrame f) {
    engine::Input::SetFrame(std::move(f));
    m_Engine->Step(DT);
    Idle();
  }
  void Touch(glm::vec2 p, engine::TouchState state, glm::vec2 delta = glm::vec2(0.f)) {
    engine::InputFrame f = Blank();
    f.Touches.push_back({0, p, delta, state});
    Step(f);
  }
  void Key(engine::Key key) {
    engine::InputFrame f = Blank();
    f.KeysDown.insert(key);
    Step(f);
  }
  void LeaveGame() {
    engine::InputFrame f = Blank();
    f.LeftApp = true;
    Step(f);
  }

  // --- the canvas as the dump shows it
  json Canvas() { return app::DumpScene(*m_Engine->Scenes().ActiveScene())["canvas"]; }
  json Element(const std::string& name) {
    for (const json& e : Canvas())
      if (e["name"] == name) return e;
    ADD_FAILURE() << "no element named " << name;
    return json{{"name", name}, {"shown", false}, {"rect", {0, 0, 0, 0}}};
  }
  bool Shown(const std::string& name) { return Element(name)["shown"].get<bool>(); }
  static glm::vec2 Middle(const json& e) {
    const json& r = e["rect"];
    return {r[0].get<float>() + r[2].get<float>() * 0.5f, r[1].get<float>() + r[3].get<float>() * 0.5f};
  }
  // A finger goes down on the element's middle and lifts in the next frame.
  void Tap(const std::string& name) {
    const json e = Element(name);
    EXPECT_TRUE(e["shown"].get<bool>()) << name << " is not shown";
    const glm::vec2 p = Middle(e);
    Touch(p, engine::TouchState::Down);
    Touch(p, engine::TouchState::Up);
  }
  // Taps the start screen and steps until the runner runs.
  void StartRun() {
    int started = 0;
    auto& ui = Asset<game::UIEvents>("UIEvents");
    struct Count {
      int* N;
      void Hit() { ++*N; }
    } count{&started};
    ui.OnTouchGameStartArea.Subscribe(game::Action::Bind(&count, &Count::Hit));
    Tap("GameStartArea");
    for (int i = 0; i < 60 && !started; ++i) Frames(1);
    ui.OnTouchGameStartArea.Unsubscribe(game::Action::Bind(&count, &Count::Hit));
    ASSERT_EQ(started, 1) << "the run started";
  }
  // A new launch with the bot installed to play stage 1 in mode (after m_BeforeBoot).
  void BootWithTheBot(app::AutoplayMode mode) {
    Shutdown();
    m_Bot = std::make_unique<app::Autoplay>(mode, 1, 1);
    m_BeforeBoot = [this, also = m_BeforeBoot](engine::Engine& e) {
      m_Bot->Install(e);
      if (also) also(e);
    };
    Boot();
  }
  // A new launch with the bot playing stage 1 in mode (after m_BeforeBoot),
  // stepped until the goal and then until NEXT STAGE shows.
  void PlayToTheGoal(app::AutoplayMode mode) {
    BootWithTheBot(mode);
    int goals = 0;
    struct Count {
      int* N;
      void Hit() { ++*N; }
    } count{&goals};
    auto& stage = Asset<game::StageEvents>("StageEvents");
    stage.OnGoal.Subscribe(game::Action::Bind(&count, &Count::Hit));
    for (int i = 0; i < 3000 && !goals; ++i) Frames(1);
    stage.OnGoal.Unsubscribe(game::Action::Bind(&count, &Count::Hit));
    ASSERT_EQ(goals, 1) << "the bot reached the goal";
    for (int i = 0; i < 120 && !Shown("ReloadButton"); ++i) Frames(1);
  }
  glm::vec3 RunnerPosition() {
    game::Player* p = game::Player::Instance();
    return p && p->Transform() ? p->Transform()->Position() : glm::vec3(0.f);
  }

  std::string ReadFile(const std::string& name) {
    std::ifstream in(m_Dir / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void WriteFile(const std::string& name, const std::string& text) { std::ofstream(m_Dir / name) << text; }

  testsupport::TempDir m_Temp;
  const std::filesystem::path m_Dir = m_Temp.Path();
  std::unique_ptr<engine::LogCapture> m_Log;
  std::unique_ptr<engine::Engine> m_Engine;
  int m_Loads = 0;
  std::function<void(engine::Engine&)> m_BeforeBoot;  // runs between registering the scenes and booting
  std::unique_ptr<app::Autoplay> m_Bot;               // a bot playing, installed by m_BeforeBoot
};

}  // namespace runui
