// The demo scene drawn offscreen with Mesa: the screenshot shows the sky
// gradient, the rounded user interface with its shadows, the sprite's picture,
// the lit crates, the particles and the contact shadows at the places the demo
// puts them. Pixels are compared with a
// tolerance, never the whole image.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <tuple>

#include "app/Demo.h"
#include "engine/core/Picture.h"
#include "engine/host/Host.h"
#include "support/TempDir.h"

// Mesa's software driver keeps a few allocations until it is unloaded, and once
// unloaded the leak checker cannot name it. Pinning the driver in memory lets the
// sanitizer build name it, and the suppression below keeps the report to our code.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\nleak:kms_swrast_dri.so\n"; }

namespace {

struct Rgb {
  int r, g, b;
};

class DemoScreenshot : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    s_Temp = std::make_unique<testsupport::TempDir>();
    s_Dir = s_Temp->Str();
    for (const char* dri :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
      dlopen(dri, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    engine::HostOptions o;
    o.Offscreen = true;
    o.Frames = 15;
    o.ScreenshotAt = {15};
    o.ScreenshotDir = s_Dir;
    s_Code = engine::RunHost(o, [](engine::Engine& e) { app::RegisterDemo(e); });
    s_Shot = engine::Picture::LoadFile(s_Dir + "/frame_000015.png");
    // The same frame with four samples per pixel.
    o.Msaa = 4;
    o.ScreenshotDir = s_Dir + "/msaa";
    s_MsaaCode = engine::RunHost(o, [](engine::Engine& e) { app::RegisterDemo(e); });
    s_MsaaShot = engine::Picture::LoadFile(s_Dir + "/msaa/frame_000015.png");
  }
  static void TearDownTestSuite() {
    s_Temp.reset();
    s_Shot.reset();
    s_MsaaShot.reset();
  }
  void SetUp() override {
    ASSERT_EQ(s_Code, 0);
    ASSERT_TRUE(s_Shot && s_Shot->IsValid());
    ASSERT_EQ(s_Shot->Width(), 540);
    ASSERT_EQ(s_Shot->Height(), 960);
  }
  // x from the left, y from the top, as an image viewer shows it.
  static Rgb At(int x, int y, const engine::Picture* shot = nullptr) {
    if (!shot) shot = s_Shot.get();
    const uint8_t* p = &shot->Pixels()[(size_t(y) * shot->Width() + size_t(x)) * 4];
    return {p[0], p[1], p[2]};
  }
  static void ExpectColor(int x, int y, glm::vec4 c, int tolerance = 6) {
    Rgb px = At(x, y);
    EXPECT_NEAR(px.r, int(c.x * 255.f + 0.5f), tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(px.g, int(c.y * 255.f + 0.5f), tolerance) << "at " << x << "," << y;
    EXPECT_NEAR(px.b, int(c.z * 255.f + 0.5f), tolerance) << "at " << x << "," << y;
  }
  template <class F>
  static int Count(int x0, int y0, int x1, int y1, F pred) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += pred(At(x, y)) ? 1 : 0;
    return n;
  }
  static inline std::unique_ptr<testsupport::TempDir> s_Temp;
  static inline std::string s_Dir;
  static inline int s_Code = -1;
  static inline std::shared_ptr<engine::Picture> s_Shot;
  static inline int s_MsaaCode = -1;
  static inline std::shared_ptr<engine::Picture> s_MsaaShot;
};

// Pixels above the corridor's walls, from the horizon up: the fog's colour at
// the horizon, turning towards the tint overhead and never paler than the fog.
TEST_F(DemoScreenshot, SkyFadesFromTheFogAtTheHorizonToTheTintOverhead) {
  ExpectColor(10, 380, app::DEMO_FOG_COLOR);
  const int tintR = int(app::DEMO_SKY_TINT.x * 255.f), fogR = int(app::DEMO_FOG_COLOR.x * 255.f);
  int previous = At(10, 380).r;
  for (int y : {300, 200, 130, 20}) {
    Rgb p = At(10, y);
    EXPECT_LE(p.r, previous) << "at height " << y;
    EXPECT_LE(p.r, fogR) << "at height " << y;
    EXPECT_GE(p.r, tintR - 6) << "at height " << y;
    EXPECT_NEAR(p.b, int(app::DEMO_SKY_TINT.z * 255.f + 0.5f), 6) << "at height " << y;
    previous = p.r;
  }
  EXPECT_LT(At(10, 20).r, fogR - 40);  // well on the way to the tint at the top
}

TEST_F(DemoScreenshot, UserInterfaceImageAndTextDrawOnTop) {
  ExpectColor(40, 40, app::DEMO_BANNER_COLOR);
  ExpectColor(360, 930, app::DEMO_BUTTON_COLOR);
  // The title's glyphs: white pixels inside the banner, none outside the text.
  EXPECT_GT(Count(130, 40, 410, 90, [](Rgb p) { return p.r > 220 && p.g > 220 && p.b > 220; }), 400);
  EXPECT_EQ(Count(25, 25, 120, 100, [](Rgb p) { return p.r > 220; }), 0);
  // Rounded corners show the sky; the drop shadow darkens the sky under the banner.
  Rgb corner = At(21, 21), sky = At(270, 130), underBanner = At(270, 113);
  EXPECT_GT(corner.b, 200);
  EXPECT_GT(At(345, 865).r, 200);  // outside the button's rounded corner: the floor
  EXPECT_LT(underBanner.r + underBanner.g + underBanner.b + 60, sky.r + sky.g + sky.b);
}

TEST_F(DemoScreenshot, SpriteShowsItsPicture) {
  int red = Count(200, 240, 340, 380, [](Rgb p) { return p.r > 150 && p.g < 80 && p.b < 90; });
  int white = Count(200, 240, 340, 380, [](Rgb p) { return p.r > 200 && p.g > 200 && p.b > 200; });
  EXPECT_GT(red, 4000);
  EXPECT_GT(white, 4000);
  Rgb border = At(190, 300);  // the picture's yellow frame
  EXPECT_GT(border.r, 200);
  EXPECT_GT(border.g, 170);
  EXPECT_LT(border.b, 80);
}

TEST_F(DemoScreenshot, CratesAreLitAndFogFadesTheFarOnes) {
  Rgb nearFront = At(90, 620);
  EXPECT_GT(nearFront.r, 200);
  EXPECT_GT(nearFront.g, 100);
  EXPECT_LT(nearFront.b, 80);
  // Lit faces differ from each other: the top of the near crate is brighter than its side.
  Rgb side = At(152, 620);
  EXPECT_LT(side.r + side.g + side.b, nearFront.r + nearFront.g + nearFront.b);
  // The far crate has taken on the fog's pale blue.
  Rgb far = At(316, 420);
  EXPECT_GT(far.b, nearFront.b + 40);
}

TEST_F(DemoScreenshot, ParticlesAndBlobShadowShow) {
  EXPECT_GT(Count(300, 400, 520, 640, [](Rgb p) { return p.r > 200 && p.b > 150 && p.g < 160; }), 300);
  Rgb shadow = At(270, 765), floor = At(100, 820);
  EXPECT_LT(shadow.r + shadow.g + shadow.b + 120, floor.r + floor.g + floor.b);
  // The near crate's contact shadow reaches out past its base onto the floor.
  Rgb besideCrate = At(165, 668);
  EXPECT_LT(besideCrate.r + besideCrate.g + besideCrate.b + 40, floor.r + floor.g + floor.b);
}

// Multisampling blends the pixels along edges: the near crate's silhouette
// gains in-between colours, while flat areas keep theirs.
TEST_F(DemoScreenshot, AntiAliasingOnRequestSoftensEdges) {
  ASSERT_EQ(s_MsaaCode, 0);
  ASSERT_TRUE(s_MsaaShot && s_MsaaShot->IsValid());
  auto colours = [](const engine::Picture* shot) {
    std::set<std::tuple<int, int, int>> seen;
    for (int y = 520; y < 700; ++y)
      for (int x = 10; x < 180; ++x) {
        Rgb p = At(x, y, shot);
        seen.insert({p.r, p.g, p.b});
      }
    return seen.size();
  };
  EXPECT_GT(colours(s_MsaaShot.get()), colours(s_Shot.get()) * 3 / 2);
  Rgb flat = At(90, 620), flatMsaa = At(90, 620, s_MsaaShot.get());
  EXPECT_NEAR(flat.r, flatMsaa.r, 2);
  EXPECT_NEAR(flat.g, flatMsaa.g, 2);
}

}  // namespace
