/*
 * Checks that Initialize queues the "InitializeLoader" scene beside a requested "Game" load and
 * sets the target frame rate to 30. When that scene is already loaded, only the frame rate is
 * touched.
 */
#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "engine/core/Time.h"
#include "game/frame/InitializeLoader.h"

using namespace game;

namespace {
class InitializeLoaderTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Register("InitializeLoader", testsupport::BuildManagers);
    Register("Game", [](engine::Scene& s) { s.CreateObject("Level"); });
  }
};
}  // namespace

TEST_F(InitializeLoaderTest, LoadsTheManagerSceneBesideTheGameScene) {
  Eng().Scenes().RequestLoad("Game");
  // Initialize only queues its load; ProcessPendingLoads carries out both requests, and "Game"
  // must still be the active scene afterwards.
  InitializeLoader::Initialize();
  Eng().Scenes().ProcessPendingLoads();
  EXPECT_EQ(engine::Time::TargetFps(), 30);
  EXPECT_NE(Eng().Scenes().FindLoaded("InitializeLoader"), nullptr);
  EXPECT_EQ(Eng().Scenes().ActiveSceneName(), "Game");
  Frames(1);
  EXPECT_NE(UpdateManager::Instance(), nullptr);
}

TEST_F(InitializeLoaderTest, AlreadyLoadedManagerSceneOnlySetsTheFrameRate) {
  LoadNow("InitializeLoader");
  InitializeLoader::Initialize();
  EXPECT_FALSE(Eng().Scenes().HasPendingLoads());
  EXPECT_EQ(engine::Time::TargetFps(), 30);
}
