#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/core/Transform.h"

using engine::Rect;

namespace {

void ExpectRect(const Rect& r, Rect want) {
  EXPECT_NEAR(r.X, want.X, 1e-3f);
  EXPECT_NEAR(r.Y, want.Y, 1e-3f);
  EXPECT_NEAR(r.Width, want.Width, 1e-3f);
  EXPECT_NEAR(r.Height, want.Height, 1e-3f);
}

struct LayoutCase {
  const char* name;
  glm::vec2 anchorMin, anchorMax, size, pos, pivot;
  Rect want;  // on a 1000 x 2000 screen
};

class CanvasLayout : public UiFixture {};

TEST_F(CanvasLayout, AnchorsPivotSizeAndPosition) {
  const LayoutCase cases[] = {
      {"centred box",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {200.f, 100.f},
       {0.f, 0.f},
       {0.5f, 0.5f},
       {400.f, 950.f, 200.f, 100.f}},
      {"stretched fill", {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}, {0.f, 0.f, 1000.f, 2000.f}},
      {"stretched with margins",
       {0.f, 0.f},
       {1.f, 1.f},
       {-40.f, -100.f},
       {0.f, 0.f},
       {0.5f, 0.5f},
       {20.f, 50.f, 960.f, 1900.f}},
      {"top banner", {0.f, 1.f}, {1.f, 1.f}, {-40.f, 90.f}, {0.f, -20.f}, {0.5f, 1.f}, {20.f, 1890.f, 960.f, 90.f}},
      {"bottom-right button",
       {1.f, 0.f},
       {1.f, 0.f},
       {180.f, 80.f},
       {-20.f, 20.f},
       {1.f, 0.f},
       {800.f, 20.f, 180.f, 80.f}},
      {"bottom half", {0.f, 0.f}, {1.f, 0.5f}, {0.f, 0.f}, {0.f, 0.f}, {0.5f, 0.5f}, {0.f, 0.f, 1000.f, 1000.f}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& rt = Element(c.name, nullptr, c.anchorMin, c.anchorMax, c.size, c.pos, c.pivot);
    ExpectRect(rt.ScreenRect(), c.want);
  }
}

TEST_F(CanvasLayout, ChildrenLayOutInTheirParentAndScaleAboutThePivot) {
  auto& panel = Element("Panel", nullptr, {0.f, 0.f}, {0.f, 0.f}, {400.f, 200.f}, {100.f, 100.f}, {0.f, 0.f});
  auto& child = Element("Child", &panel.Owner(), {0.5f, 0.f}, {1.f, 1.f}, {0.f, -20.f});
  ExpectRect(child.ScreenRect(), {300.f, 110.f, 200.f, 180.f});

  // The prompt pulses by its local scale: about its pivot, children follow.
  panel.GetTransform().SetLocalScale({2.f, 2.f, 1.f});
  ExpectRect(panel.ScreenRect(), {100.f, 100.f, 800.f, 400.f});
  ExpectRect(child.ScreenRect(), {500.f, 120.f, 400.f, 360.f});
}

TEST_F(CanvasLayout, ReferenceResolutionScalesCanvasUnits) {
  m_Canvas->SetDesignResolution({500.f, 1000.f});  // the screen is exactly twice that
  auto& box = Element("Box", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {100.f, 50.f}, {10.f, 0.f});
  ExpectRect(box.ScreenRect(), {420.f, 950.f, 200.f, 100.f});
  // Matching the height on a wider screen: height decides.
  SetScreen(2000.f, 2000.f);
  m_Canvas->SetHeightMatch(1.f);
  EXPECT_FLOAT_EQ(m_Canvas->ScaleFactor(), 2.f);
}

TEST_F(CanvasLayout, SafeAreaIsTheWholeScreenUnlessANotchIsSimulated) {
  ExpectRect(engine::Screen::SafeArea(), {0.f, 0.f, 1000.f, 2000.f});
  engine::Screen::SetSimulatedNotch(100.f, 100.f);
  Rect safe = engine::Screen::SafeArea();
  ExpectRect(safe, {0.f, 100.f, 1000.f, 1800.f});
  // Fitting a rectangle to it the way the safe-area padding does gives the
  // anchors (0, 0.05) to (1, 0.95) and exactly the safe area on screen.
  auto& padded = Element("Padded", nullptr, {safe.XMin() / 1000.f, safe.YMin() / 2000.f},
                         {safe.XMax() / 1000.f, safe.YMax() / 2000.f}, {0.f, 0.f});
  EXPECT_FLOAT_EQ(padded.AnchorMin().y, 0.05f);
  EXPECT_FLOAT_EQ(padded.AnchorMax().y, 0.95f);
  ExpectRect(padded.ScreenRect(), safe);
  // A notch larger than the screen leaves an empty area, not a negative one.
  engine::Screen::SetSimulatedNotch(1500.f, 1500.f);
  EXPECT_GE(engine::Screen::SafeArea().Height, 0.f);
  // A phone held sideways: the notch and the rounded corners at the left and
  // right edges narrow the area from those sides.
  engine::Screen::SetSafeInsets(10.f, 20.f, 120.f, 80.f);
  ExpectRect(engine::Screen::SafeArea(), {120.f, 20.f, 800.f, 1970.f});
  engine::Screen::SetSafeInsets(0.f, 0.f, 700.f, 700.f);
  EXPECT_GE(engine::Screen::SafeArea().Width, 0.f);
  EXPECT_LE(engine::Screen::SafeArea().XMax(), 1000.f);
  engine::Screen::SetSafeInsets(0.f, 0.f);
}

TEST_F(CanvasLayout, DrawOrderIsCanvasOrderThenHierarchy) {
  auto& a = Element("A", nullptr, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f});
  auto& b = Element("B", nullptr, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f});
  auto& aChild = Element("AChild", &a.Owner(), {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f});
  auto& ia = a.Owner().Add<engine::Image>();
  auto& ib = b.Owner().Add<engine::Image>();
  auto& ic = aChild.Owner().Add<engine::Image>();
  engine::SceneObject& top = Scene().CreateObject("TopCanvas");
  top.Add<engine::UiTransform>();
  top.Add<engine::Canvas>().SetDrawOrder(5);
  engine::SceneObject& onTop = Scene().CreateObject("OnTop", &top);
  onTop.Add<engine::UiTransform>();
  auto& it = onTop.Add<engine::Image>();

  std::vector<engine::UiGraphic*> want = {&ia, &ic, &ib, &it};
  EXPECT_EQ(engine::Canvas::GraphicsInDrawOrder(), want);
  ib.SetEnabled(false);
  aChild.Owner().SetSwitchedOn(false);
  want = {&ia, &it};
  EXPECT_EQ(engine::Canvas::GraphicsInDrawOrder(), want);
}

}  // namespace
