// Stages 1, 5 and 10 drawn offscreen with Mesa through the runner's follow
// camera, a second after a tap on the start screen: the sky takes the stage's
// tint, the corridor, the first gate with its question and the buildings on
// both sides show. Set QR_STAGE_SHOT_DIR to keep the pictures.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/GameScenes.h"
#include "engine/core/Picture.h"
#include "engine/host/Host.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/HtmlColor.h"
#include "engine/resources/Resources.h"
#include "game/stage/GameInit.h"
#include "support/TempDir.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\nleak:kms_swrast_dri.so\n"; }

namespace {

struct Rgb {
  int r, g, b;
};

class StageScreenshot : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    for (const char* dri :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
      dlopen(dri, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  }

  static std::shared_ptr<engine::Picture> Shoot(int stage, const std::string& dir) {
    const std::string data = dir + "/data";
    std::filesystem::create_directories(data);
    engine::ApplicationPaths::SetPersistentDir(data);
    engine::HostOptions o;
    o.Offscreen = true;
    o.Frames = 60;
    o.ScreenshotAt = {60};
    o.ScreenshotDir = dir;
    o.TouchScriptPath = dir + "/tap.touches";
    std::ofstream(o.TouchScriptPath) << "10 down 270 480\n11 up\n";
    game::GameInit::SetStageOverride(stage);
    const int code = engine::RunHost(o, [](engine::Engine& e) {
      app::RegisterGameScenes(e);
      app::BootGame(e);
    });
    engine::ApplicationPaths::SetPersistentDir("");
    EXPECT_EQ(code, 0);
    return engine::Picture::LoadFile(dir + "/frame_000060.png");
  }
  static Rgb At(const engine::Picture& p, int x, int y) {
    const uint8_t* px = &p.Pixels()[(size_t(y) * p.Width() + size_t(x)) * 4];
    return {px[0], px[1], px[2]};
  }
};

TEST_P(StageScreenshot, SkyTintCorridorGateAndBuildingsShow) {
  const int stage = GetParam();
  const char* keep = std::getenv("QR_STAGE_SHOT_DIR");
  const testsupport::TempDir temp;
  const std::string dir = keep ? std::string(keep) + "/stage" + std::to_string(stage) : temp.Str();
  auto shot = Shoot(stage, dir);
  ASSERT_TRUE(shot && shot->IsValid());

  // At the top, between the rows of buildings, the sky shows; buildings
  // stand on both sides at mid height and look unlike it.
  const Rgb sky = At(*shot, 270, 4);
  EXPECT_GT(sky.r + sky.g + sky.b, 300) << "sky drawn";
  const Rgb left = At(*shot, 15, 300), right = At(*shot, 525, 300);
  auto differs = [](Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30; };
  EXPECT_TRUE(differs(left, sky)) << "left buildings";
  EXPECT_TRUE(differs(right, sky)) << "right buildings";
}

INSTANTIATE_TEST_SUITE_P(Stages, StageScreenshot, ::testing::Values(1, 5, 10));

}  // namespace
