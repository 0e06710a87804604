#pragma once
// The game's own scenes (manager scene and game scene with the shipped stage
// content) in a test engine with physics, the save file in a fresh folder.
// LoadStage(n) boots the game at stage n and steps until the stage is built.
// A "Player" body (kinematic box, the runner's size) can be moved through
// the triggers with RunTo.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/render/SkyAndFog.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/Resources.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/StageEvents.h"
#include "game/stage/GameInit.h"
#include "game/stage/QuizGenerator.h"
#include "support/CallLog.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace stagetest {

class StageFixture : public testsupport::EngineFixture {
 protected:
  // Fixed frames: table reads finish at their first poll, the same frame every run.
  engine::EngineSettings Settings() const override {
    engine::EngineSettings s;
    s.FixedFrames = true;
    return s;
  }
  void SetUp() override {
    EngineFixture::SetUp();
    engine::ApplicationPaths::SetPersistentDir(m_Dir);
    engine::SkyAndFog::Reset();
    game::QuizGenerator::ForgetAskedQuestions();  // each test a fresh launch
    app::RegisterGameScenes(Eng());
    Scene<game::SceneEvents>().OnLoadCompleted.Subscribe(m_Loaded.Note<game::Action>("loaded"));
  }
  void TearDown() override {
    Scene<game::SceneEvents>().OnLoadCompleted.Unsubscribe(m_Loaded.Note<game::Action>("loaded"));
    game::GameInit::SetStageOverride(std::nullopt);
    EngineFixture::TearDown();
    engine::ApplicationPaths::SetPersistentDir("");
  }

  template <class T>
  T& Scene(const char* name = nullptr) {
    const char* n = name;
    if (!n) {
      if constexpr (std::is_same_v<T, game::SceneEvents>) n = "SceneEvents";
      if constexpr (std::is_same_v<T, game::PlayerEvents>) n = "PlayerEvents";
      if constexpr (std::is_same_v<T, game::StageEvents>) n = "StageEvents";
    }
    return Eng().SharedAssets().Get<T>(n);
  }

  // Boots (or reloads) the game scene at stage (0: the saved one), hands the
  // built scene to beforeFirstFrame when given, and steps until
  // OnLoadCompleted; returns the frames it took.
  int LoadStage(int32_t stage = 0, const std::function<void(engine::Scene&)>& beforeFirstFrame = {}) {
    if (stage > 0) game::GameInit::SetStageOverride(stage);
    const int32_t before = m_Loaded.Count("loaded");
    if (!m_Booted) {
      app::BootGame(Eng());
      m_Booted = true;
    } else {
      Eng().Scenes().LoadNow(app::GAME_SCENE_NAME, engine::LoadMode::Single);
    }
    if (beforeFirstFrame) beforeFirstFrame(Game());
    int frames = 0;
    while (m_Loaded.Count("loaded") == before && frames < 30) {
      Frames(1);
      ++frames;
    }
    EXPECT_EQ(m_Loaded.Count("loaded"), before + 1) << "stage built";
    return frames;
  }
  engine::Scene& Game() { return *Eng().Scenes().FindLoaded(app::GAME_SCENE_NAME); }

  // The runner: a kinematic box tagged "Player", 0.6 wide, 1.6 high.
  engine::SceneObject& MakeRunner(glm::vec3 at) {
    engine::SceneObject& r = Game().CreateObject("Runner");
    r.SetTag("Player");
    r.GetTransform().SetPosition(at);
    auto& box = r.Add<engine::BoxCollider>();
    box.SetSize({0.6f, 1.6f, 0.6f});
    box.SetCenter({0.f, 0.8f, 0.f});
    auto& body = r.Add<engine::PhysicsBody>();
    body.SetIsKinematic(true);
    body.SetGravityEnabled(false);
    m_Runner = &r;
    return r;
  }
  // Moves the runner in steps of at most 0.2 along a straight line, one frame per step.
  void RunTo(glm::vec3 to) {
    engine::Transform& t = m_Runner->GetTransform();
    const glm::vec3 from = t.Position();
    const int steps = std::max(1, int(std::ceil(glm::length(to - from) / 0.2f)));
    for (int i = 1; i <= steps; ++i) {
      t.SetPosition(from + (to - from) * (float(i) / float(steps)));
      Frames(1);
    }
  }

  testsupport::TempDir m_Temp;
  const std::string m_Dir = m_Temp.Str();
  testsupport::CallLog m_Loaded;  // the stage loads completed
  bool m_Booted = false;
  engine::SceneObject* m_Runner = nullptr;
};

}  // namespace stagetest
