// The headless host replays a touch script against the user interface, with no
// display and no GL.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/host/Host.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiTransform.h"
#include "support/TempDir.h"

namespace {

// The host hands back only an exit code, so the components report through these globals.
int g_Clicks = 0;
float g_SteerTotal = 0.f;

class ClickCounter final : public engine::Component, public engine::IClickReceiver {
 public:
  ENGINE_COMPONENT(ClickCounter)
  void OnClick(const engine::PointerEvent&) override { ++g_Clicks; }
};

// Adds up touch 0's horizontal movement, the way the runner steers.
class SteerReader final : public engine::Component {
 public:
  ENGINE_COMPONENT(SteerReader)
  uint32_t EnginePhases() const override { return engine::kPhaseFrame; }
  void OnFrame() override {
    // The count is checked first because touch 0 exists only while a finger is down.
    if (engine::Input::TouchCount() > 0) g_SteerTotal += engine::Input::TouchAt(0).Delta.x;
  }
};

void Build(engine::Scene& s) {
  engine::SceneObject& canvas = s.CreateObject("Canvas");
  canvas.Add<engine::UiTransform>();
  canvas.Add<engine::Canvas>();
  engine::SceneObject& button = s.CreateObject("Button", &canvas);
  auto& rt = button.Add<engine::UiTransform>();
  rt.SetAnchorMin({0.f, 0.f});
  // With no size offset the anchors alone set the area: full width and the lowest quarter of the
  // canvas. The tap at y 100 falls inside it and the drag at y 600 above it.
  rt.SetAnchorMax({1.f, 0.25f});
  rt.SetSizeOffset({0.f, 0.f});
  button.Add<engine::Image>();
  button.Add<ClickCounter>();
  // Reads the input directly and needs no place on the canvas, so it sees the tap as well, which
  // adds nothing because it doesn't move.
  s.CreateObject("Steer").Add<SteerReader>();
}

TEST(HeadlessHost, ReplaysATouchScript) {
  const testsupport::TempDir dir;
  const std::string path = dir.Write("touches.txt",
                                     "# tap the button, then drag 100 px to the right above it\n"
                                     "2 down 270 100\n3 up\n"
                                     "5 down 100 600\n6 move 150 600\n7 move 200 600\n8 up\n");
  g_Clicks = 0;
  g_SteerTotal = 0.f;
  engine::HostOptions o;
  o.Headless = true;
  // Enough frames to reach the last event of the script, at frame 8.
  o.Frames = 10;
  o.TouchScriptPath = path;
  int code = engine::RunHost(o, [](engine::Engine& e) {
    e.Scenes().Register("T", Build);
    // Loads the scene during setup, so the button is there before the first touch at frame 2.
    e.Scenes().LoadNow("T");
  });
  EXPECT_EQ(code, 0);
  // The drag also ends with an up, but off the button, so it must not count as a second click.
  EXPECT_EQ(g_Clicks, 1);
  // Two moves of 50 px each, from 100 to 150 to 200.
  EXPECT_FLOAT_EQ(g_SteerTotal, 100.f);
}

TEST(HeadlessHost, ABadTouchScriptIsAnErrorBeforeAnythingRuns) {
  const testsupport::TempDir dir;
  bool ran = false;
  engine::HostOptions o;
  o.Headless = true;
  o.TouchScriptPath = dir.Write("touches.txt", "1 wiggle 3 4\n");
  // Code 2 means the options were refused. The setup callback is not called, so ran stays false.
  EXPECT_EQ(engine::RunHost(o, [&](engine::Engine&) { ran = true; }), 2);
  EXPECT_FALSE(ran);
  o.TouchScriptPath = "/nonexistent/touches.txt";
  EXPECT_EQ(engine::RunHost(o, [&](engine::Engine&) { ran = true; }), 2);
  // Screenshots asked of a host that draws nothing.
  engine::HostOptions shots;
  // Starts from new options, so the refusal can't come from the bad script path set above.
  shots.Headless = true;
  shots.ScreenshotAt = {1};
  EXPECT_EQ(engine::RunHost(shots, [&](engine::Engine&) { ran = true; }), 2);
  EXPECT_FALSE(ran);
}

}  // namespace
