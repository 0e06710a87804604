// The bot in process: a runner that something holds fast is given up on after
// the bot's frames per stage, and the run ends saying so.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/Autoplay.h"
#include "app/GameScenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/resources/ApplicationPaths.h"
#include "game/player/Player.h"
#include "support/TempDir.h"

namespace {

TEST(AutoplayGiveUp, ARunnerHeldFastEndsTheRunWithItsStageNotCleared) {
  const testsupport::TempDir dir;
  engine::ApplicationPaths::SetPersistentDir(dir.Str());
  engine::LogCapture log;
  {
    app::AutoplayRun run(app::AutoplayMode::Correct, 1);
    engine::Engine& e = run.Engine();
    app::Autoplay& bot = run.Bot();

    int64_t frames = 0;
    const int64_t limit = 2 * app::Autoplay::FRAMES_PER_STAGE;
    for (; frames < limit && !e.StopRequested(); ++frames) {
      run.Step();
      // Once the runner is there, it is held where it stands.
      if (auto* player = e.Scenes().FindLive<game::Player>())
        if (auto* body = player->Owner().Find<engine::PhysicsBody>()) body->SetIsKinematic(true);
    }
    EXPECT_TRUE(e.StopRequested());
    EXPECT_LT(frames, limit);
    EXPECT_TRUE(bot.GaveUp());
    std::ostringstream summary;
    bot.PrintSummary(summary);
    EXPECT_NE(summary.str().find("stage 1: gates=3 correct=0 wrong=0"), std::string::npos) << summary.str();
    EXPECT_NE(summary.str().find(" not cleared\n"), std::string::npos) << summary.str();
    EXPECT_EQ(log.CountContaining("Autoplay: stage 1 is not cleared after 9000 frames; the run ends"), 1);
    e.Scenes().UnloadAll();
  }
  engine::Input::SetFrameFilter({});
}

}  // namespace
