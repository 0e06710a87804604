// Pictures on Mesa's software rasteriser (an offscreen GL 3.3 context): the
// mipmap levels made on the CPU match the driver's own, level by level, for
// even, odd and one-texel-wide sizes; and a picture shrunk on screen draws the
// same pixels whichever made its levels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <dlfcn.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Picture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderBackend.h"
#include "engine/render/MipLevels.h"
#include "engine/render/SkyAndFog.h"
#include "engine/render/SpriteDrawer.h"

// Mesa's driver keeps a few allocations until it is unloaded (see the demo's
// screenshot test): pinned, the sanitizer build names it and skips it.
extern "C" const char* __lsan_default_suppressions() { return "leak:swrast_dri.so\nleak:kms_swrast_dri.so\n"; }

namespace {

using namespace engine;

// Deterministic noise, so every texel of every level matters.
std::vector<uint8_t> Noise(int32_t w, int32_t h) {
  std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
  uint32_t s = 12345u;
  for (uint8_t& b : px) {
    s = s * 1664525u + 1013904223u;
    b = uint8_t(s >> 24);
  }
  return px;
}

class GlTextures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* dri :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
      dlopen(dri, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    s_Window = SDL_CreateWindow("test", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (s_Window) s_Context = SDL_GL_CreateContext(s_Window);
  }
  static void TearDownTestSuite() {
    if (s_Context) SDL_GL_DeleteContext(s_Context);
    if (s_Window) SDL_DestroyWindow(s_Window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  void SetUp() override {
    if (!s_Context) GTEST_SKIP() << "no GL context: " << SDL_GetError();
  }
  static SDL_Window* s_Window;
  static SDL_GLContext s_Context;
};
SDL_Window* GlTextures::s_Window = nullptr;
SDL_GLContext GlTextures::s_Context = nullptr;

// The filter itself, on levels small enough to work out by hand: 2x2 blocks
// average with rounding; an odd axis samples between two texels at the
// smaller texel's centre (5 -> 2: at 0.75 and 3.25), 3 -> 1 takes the middle.
TEST(MipLevels, KnownLevels) {
  struct Case {
    int32_t W, H;
    std::vector<uint8_t> Red;  // green 200, blue 0, alpha 255 everywhere
    std::vector<uint8_t> Want;
  };
  const Case cases[] = {
      {2, 2, {10, 11, 12, 13}, {12}}, {2, 2, {0, 0, 0, 1}, {0}},
      {2, 2, {0, 1, 1, 1}, {1}},      {4, 2, {0, 4, 8, 8, 4, 0, 8, 9}, {2, 8}},
      {3, 1, {7, 90, 200}, {90}},     {5, 1, {0, 100, 200, 40, 80}, {75, 50}},
      {1, 3, {7, 90, 200}, {90}},     {1, 1, {42}, {42}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H);
    std::vector<uint8_t> rgba;
    for (uint8_t r : c.Red) rgba.insert(rgba.end(), {r, 200, 0, 255});
    std::vector<uint8_t> out;
    NextMipLevel(rgba.data(), c.W, c.H, out);
    ASSERT_EQ(out.size(), c.Want.size() * 4);
    for (size_t i = 0; i < c.Want.size(); ++i) {
      EXPECT_EQ(out[i * 4], c.Want[i]) << "texel " << i;
      EXPECT_EQ(out[i * 4 + 1], 200) << "texel " << i;
      EXPECT_EQ(out[i * 4 + 2], 0) << "texel " << i;
      EXPECT_EQ(out[i * 4 + 3], 255) << "texel " << i;
    }
  }
}

TEST_F(GlTextures, CpuMipLevelsMatchTheDriversLevels) {
  struct Size {
    int32_t W, H;
  };
  for (Size size : {Size{64, 32}, Size{45, 27}, Size{1, 17}, Size{7, 1}, Size{3, 3}, Size{256, 5}}) {
    SCOPED_TRACE(testing::Message() << size.W << "x" << size.H);
    const std::vector<uint8_t> px = Noise(size.W, size.H);
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.W, size.H, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Each level from the driver's level above it, so every level checks the filter alone.
    std::vector<uint8_t> above = px, next, driver;
    int32_t w = size.W, h = size.H, levels = 1;
    for (GLint l = 1; w > 1 || h > 1; ++l, ++levels) {
      NextMipLevel(above.data(), w, h, next);
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
      GLint dw = 0, dh = 0;
      glGetTexLevelParameteriv(GL_TEXTURE_2D, l, GL_TEXTURE_WIDTH, &dw);
      glGetTexLevelParameteriv(GL_TEXTURE_2D, l, GL_TEXTURE_HEIGHT, &dh);
      ASSERT_EQ(dw, w) << "level " << l;
      ASSERT_EQ(dh, h) << "level " << l;
      ASSERT_EQ(next.size(), size_t(w) * size_t(h) * 4) << "level " << l;
      driver.assign(next.size(), 0);
      glGetTexImage(GL_TEXTURE_2D, l, GL_RGBA, GL_UNSIGNED_BYTE, driver.data());
      int worst = 0;
      for (size_t i = 0; i < next.size(); ++i) worst = std::max(worst, std::abs(int(next[i]) - int(driver[i])));
      EXPECT_LE(worst, 1) << "level " << l;
      above.swap(driver);
    }
    EXPECT_EQ(levels, 1 + int32_t(std::floor(std::log2(float(std::max(size.W, size.H))))));
    glDeleteTextures(1, &tex);
  }
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A 256-texel picture seen from afar samples its small levels: the frame with
// levels made on the CPU is the frame with the driver's.
TEST_F(GlTextures, ShrunkPictureDrawsTheSameWhoeverMadeTheLevels) {
  Engine engine;
  engine.Scenes().Register("T", [](Scene& s) {
    SceneObject& cam = s.CreateObject("Camera");
    auto& c = cam.Add<Camera>();
    c.SetClearMode(Camera::ClearMode::SolidColor);
    c.SetBackgroundColor({0.f, 0.f, 0.f, 1.f});
    const int32_t n = 256;
    auto picture = std::make_shared<Picture>(n, n, Noise(n, n));
    for (int i = 0; i < 3; ++i) {
      SceneObject& go = s.CreateObject("Sprite");
      go.GetTransform().SetPosition({float(i - 1) * 1.2f, 0.f, 8.f + 6.f * float(i)});
      auto& sprite = go.Add<SpriteDrawer>();
      sprite.SetSprite(picture);
      sprite.SetSize({1.f, 1.f});
    }
  });
  engine.Scenes().LoadNow("T");
  auto frame = [](GlRenderBackend::MipmapMaker maker) {
    GlRenderBackend backend(0, maker);
    backend.RenderFrame({160, 120}, {});
    Picture shot;
    EXPECT_TRUE(backend.ReadPixels(shot));
    return shot;
  };
  const Picture cpu = frame(GlRenderBackend::MipmapMaker::Cpu);
  const Picture driver = frame(GlRenderBackend::MipmapMaker::Driver);
  ASSERT_EQ(cpu.Width(), 160);
  ASSERT_EQ(driver.Width(), 160);
  int worst = 0, lit = 0;
  for (size_t i = 0; i < cpu.Pixels().size(); i += 4) {
    for (size_t c = 0; c < 3; ++c)
      worst = std::max(worst, std::abs(int(cpu.Pixels()[i + c]) - int(driver.Pixels()[i + c])));
    lit += cpu.Pixels()[i] + cpu.Pixels()[i + 1] + cpu.Pixels()[i + 2] > 30 ? 1 : 0;
  }
  // Rounding differences add up over the levels by a few steps at most.
  EXPECT_LE(worst, 4);
  EXPECT_GT(lit, 150) << "the pictures are drawn";
  SkyAndFog::Reset();
}

// Anti-aliasing is off where the CPU draws: the names drivers and browsers
// give their software rasterisers, and the GPUs' names, which are not.
TEST(GlRenderBackend, SoftwareRendererNames) {
  const struct {
    const char* Name;
    bool Software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
      {"Google SwiftShader", true},
      {"ANGLE (Mesa, llvmpipe (LLVM 15.0.6 256 bits), OpenGL 4.5)", true},
      {"Software Rasterizer (swrast)", true},
      {"softpipe", true},
      {"ANGLE (NVIDIA, NVIDIA GeForce RTX 3060 Direct3D11 vs_5_0 ps_5_0, D3D11)", false},
      {"Mali-G78", false},
      {"Adreno (TM) 650", false},
      {"Apple GPU", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(GlRenderBackend::IsSoftwareRendererName(c.Name), c.Software) << c.Name;
}

}  // namespace
