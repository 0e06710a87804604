// The whole interface as the game composes it, drawn offscreen with Mesa at
// 540 x 960: start screen with and without the title, answer feedback and the
// HUD after a scripted tap, the clear screen with its reload button, the open
// debug panel, the error panel on a broken copy of the content, and a notched
// screen. The answer, diamond and goal events are raised by a stand-in on
// fixed frames; the stage itself is the game's.
// Pixels are compared with a tolerance at a few telling places. Set
// QR_UI_SHOTS=DIR to keep the pictures.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "app/GameScenes.h"
#include "app/scenes/PlayerContent.h"
#include "app/scenes/StageContent.h"
#include "app/scenes/UiContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Picture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/host/Host.h"
#include "engine/resources/ApplicationPaths.h"
#include "engine/resources/Resources.h"
#include "game/data/GameProgressData.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/StageEvents.h"
#include "game/player/Cameras.h"
#include "game/ui/ContentErrorLog.h"
#include "game/ui/GameStartArea.h"
#include "support/TempDir.h"

extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\nleak:kms_swrast_dri.so\n"; }

namespace {

namespace fs = std::filesystem;

// What the stand-in raises, by frame.
std::map<int64_t, std::function<void(engine::Engine&)>> g_Schedule;

class StageStandIn final : public engine::Component {
 public:
  ENGINE_COMPONENT(StageStandIn)
  uint32_t EnginePhases() const override { return engine::kPhaseFrame; }
  void OnFrame() override {
    auto it = g_Schedule.find(engine::Time::FrameNumber());
    if (it != g_Schedule.end()) it->second(engine::Engine::Get());
  }
};

template <class Channel>
Channel& Events(engine::Engine& e, const char* name) {
  return e.SharedAssets().Get<Channel>(name);
}

struct Rgb {
  int r, g, b;
};

class InterfaceScreenshot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* dri :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
      dlopen(dri, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    const char* keep = std::getenv("QR_UI_SHOTS");
    s_Keep = keep && *keep;
    s_Temp = std::make_unique<testsupport::TempDir>();
    s_Dir = s_Keep ? std::string(keep) : s_Temp->File("shots");
    // Every run starts from a fresh save, kept away from the player's own.
    s_SaveDir = s_Temp->File("save");
  }
  static void TearDownTestSuite() {
    engine::ApplicationPaths::SetPersistentDir("");
    s_Temp.reset();
  }
  void TearDown() override {
    g_Schedule.clear();
    game::GameStartArea::IS_GAMEPLAY_START_FIRST = true;
    app::SetDebugMenuShown(true);
    engine::Resources::ResetRoots();
    game::ContentErrorLog::Uninstall();
    game::ContentErrorLog::Clear();
    engine::Log::SetEchoToStderr(false);
  }

  // Runs the game's scenes for frames frames, with the stand-in, and loads the last frame's picture.
  void Run(const std::string& name, int64_t frames, const std::string& touches = "", float notchTop = 0.f,
           float notchBottom = 0.f) {
    fs::remove_all(s_SaveDir);
    fs::create_directories(s_SaveDir);
    engine::ApplicationPaths::SetPersistentDir(s_SaveDir);
    engine::HostOptions o;
    o.Offscreen = true;
    o.Frames = frames;
    o.ScreenshotAt = {frames};
    o.ScreenshotDir = s_Dir + "/" + name;
    o.NotchTop = notchTop;
    o.NotchBottom = notchBottom;
    if (!touches.empty()) {
      fs::create_directories(s_Dir);
      o.TouchScriptPath = s_Dir + "/" + name + ".touches";
      std::ofstream(o.TouchScriptPath) << touches;
    }
    const int code = engine::RunHost(o, [](engine::Engine& e) {
      app::RegisterGameScenes(e);
      e.Scenes().Register(app::GAME_SCENE_NAME, [](engine::Scene& s) {
        app::BuildStageInGameScene(s);
        app::BuildPlayerInGameScene(s);
        app::BuildUiInGameScene(s);
        engine::SceneObject& standIn = s.CreateObject("StageStandIn");
        standIn.Add<StageStandIn>();
      });
      app::BootGame(e);
    });
    ASSERT_EQ(code, 0);
    char file[32];
    std::snprintf(file, sizeof file, "/frame_%06lld.png", static_cast<long long>(frames));
    m_Shot = engine::Picture::LoadFile(o.ScreenshotDir + file);
    ASSERT_TRUE(m_Shot && m_Shot->IsValid());
  }
  // x from the left, y from the top, as an image viewer shows it.
  Rgb At(int x, int y) const {
    const uint8_t* p = &m_Shot->Pixels()[(size_t(y) * m_Shot->Width() + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  // Whether some pixel in the box looks like c (within tolerance).
  bool Finds(int x0, int y0, int x1, int y1, Rgb c, int tolerance = 24) const {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Rgb p = At(x, y);
        if (std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance && std::abs(p.b - c.b) <= tolerance)
          return true;
      }
    return false;
  }

  static inline std::unique_ptr<testsupport::TempDir> s_Temp;
  static inline std::string s_Dir;
  static inline std::string s_SaveDir;
  static inline bool s_Keep = false;
  std::shared_ptr<engine::Picture> m_Shot;
};

// The colours of the pictures (content/Graphics/pictures.json).
constexpr Rgb TITLE_FILL{0xFF, 0xD8, 0x4A};
constexpr Rgb CORRECT_GREEN{0x21, 0xA1, 0x50};
constexpr Rgb WRONG_RED{0xD9, 0x3A, 0x32};
constexpr Rgb LOADING_TOP{0x24, 0x35, 0x5E};

TEST_F(InterfaceScreenshot, TheStartScreenShowsTheTitleOnlyOnTheFirstStage) {
  Run("start_first", 12);
  EXPECT_TRUE(Finds(100, 160, 440, 330, TITLE_FILL));   // the title over the backdrop
  EXPECT_FALSE(Finds(0, 0, 540, 200, LOADING_TOP, 6));  // the loading picture has gone
  game::GameStartArea::IS_GAMEPLAY_START_FIRST = false;
  Run("start_later", 12);
  EXPECT_FALSE(Finds(100, 160, 440, 330, TITLE_FILL));
}

TEST_F(InterfaceScreenshot, TheLoadingPictureCoversTheScreenUntilTheStageIsBuilt) {
  Run("loading", 2);  // the stage is built over the first four frames
  EXPECT_TRUE(Finds(200, 10, 340, 30, LOADING_TOP, 12));
}

TEST_F(InterfaceScreenshot, FeedbackAndHudAfterATapOnTheStartScreen) {
  g_Schedule[55] = [](engine::Engine& e) {
    auto& progress = e.SharedAssets().Get<game::GameProgressData>("GameProgressData");
    progress.SetDiamondAmount(progress.DiamondAmount() + 7);
    Events<game::PlayerEvents>(e, "PlayerEvents").OnGetDiamond.Invoke();
    Events<game::PlayerEvents>(e, "PlayerEvents").OnCollideCorrectWall.Invoke();
  };
  const std::string tap = "10 down 270 480\n11 up\n";
  Run("correct", 60, tap);
  // The feedback at the bottom of the screen, clear of the panels.
  EXPECT_TRUE(Finds(210, 830, 330, 948, CORRECT_GREEN));
  EXPECT_TRUE(Finds(20, 20, 520, 70, {0xFF, 0xFF, 0xFF}, 10));  // the HUD's white text along the top
  g_Schedule[55] = [](engine::Engine& e) {
    Events<game::PlayerEvents>(e, "PlayerEvents").OnCollideInCorrectWall.Invoke();
  };
  Run("wrong", 60, tap);
  EXPECT_TRUE(Finds(210, 830, 330, 948, WRONG_RED));
  EXPECT_FALSE(Finds(210, 830, 330, 948, CORRECT_GREEN, 10));
}

TEST_F(InterfaceScreenshot, TheClearScreenOffersTheNextStage) {
  g_Schedule[50] = [](engine::Engine& e) { Events<game::StageEvents>(e, "StageEvents").OnGoal.Invoke(); };
  g_Schedule[70] = [](engine::Engine& e) { Events<game::StageEvents>(e, "StageEvents").OnGoalSequenceEnd.Invoke(); };
  Run("clear", 72, "10 down 270 480\n11 up\n");
  EXPECT_TRUE(Finds(60, 260, 480, 380, TITLE_FILL));          // "STAGE CLEAR!"
  EXPECT_TRUE(Finds(130, 660, 410, 750, CORRECT_GREEN, 12));  // the NEXT STAGE button
}

TEST_F(InterfaceScreenshot, TheDebugButtonOpensThePanelAndTheFlagRemovesIt) {
  Run("debug", 14, "10 down 480 30\n11 up\n");
  // The panel's dark backing covers the bright start backdrop, and shows the stage.
  EXPECT_LT(At(50, 700).b, 0x60);
  EXPECT_TRUE(Finds(300, 465, 420, 515, {0xFF, 0xFF, 0xFF}, 10));  // the stage selector's number
  app::SetDebugMenuShown(false);
  Run("no_debug", 14, "10 down 480 30\n11 up\n");
  EXPECT_GT(At(50, 700).b, 0xA0);
  EXPECT_FALSE(Finds(420, 900, 530, 950, {0x2B, 0x2F, 0x3A}, 8));  // no corner button
}

TEST_F(InterfaceScreenshot, ABrokenTableIsNamedOnTheScreen) {
  // A copy of the content with a table cut short.
  const fs::path broken = fs::path(s_Dir) / "broken-content";
  fs::remove_all(broken);
  fs::create_directories(broken);
  fs::copy(QR_SOURCE_CONTENT, broken, fs::copy_options::recursive);
  std::ofstream(broken / "DataTable" / "QuizRangeTable.json") << "{\"QuizRangeDatas\": [ {\"StageNumber\": 1,";
  engine::Resources::SetRoots({QR_BUILD_CONTENT, broken.string()});
  Run("error", 20);
  EXPECT_TRUE(Finds(60, 300, 480, 600, {0x2A, 0x0C, 0x0C}, 10));  // the panel over the loading picture
}

TEST_F(InterfaceScreenshot, ANotchedScreenKeepsTheInterfaceInsideTheSafeArea) {
  Run("notch_start", 12, "", 88.f, 68.f);
  EXPECT_TRUE(Finds(100, 160, 440, 420, TITLE_FILL));
  Run("notch", 50, "10 down 270 480\n11 up\n", 88.f, 68.f);
  // The HUD starts below the 88-pixel notch.
  EXPECT_FALSE(Finds(20, 0, 520, 88, {0xFF, 0xFF, 0xFF}, 10));
  EXPECT_TRUE(Finds(20, 95, 520, 165, {0xFF, 0xFF, 0xFF}, 10));
}

TEST_F(InterfaceScreenshot, TheDebugPanelReachesTheRunningGame) {
  // Open the panel, then press CAMERA twice and the stage selector's minus.
  int32_t before = -1, after = -1, stage = -1;
  g_Schedule[9] = [&before](engine::Engine&) {
    if (auto* c = game::Cameras::Instance()) before = c->CurrentCameraIndex();
  };
  g_Schedule[30] = [&after, &stage](engine::Engine& e) {
    if (auto* c = game::Cameras::Instance()) after = c->CurrentCameraIndex();
    stage = e.SharedAssets().Get<game::GameProgressData>("GameProgressData").StageNumber();
  };
  // Screen pixels, origin bottom-left: the corner button, the CAMERA row (the
  // fifth), the stage row's minus (the sixth).
  Run("debug_camera", 30,
      "10 down 480 30\n11 up\n14 down 128 539\n15 up\n18 down 128 539\n19 up\n"
      "22 down 265 471\n23 up\n");
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 0);  // two cameras: twice round
  EXPECT_EQ(stage, 1);  // minus at stage 1 keeps 1
  Run("debug_camera_once", 30, "10 down 480 30\n11 up\n14 down 128 539\n15 up\n");
  EXPECT_EQ(after, 1);
}

}  // namespace
