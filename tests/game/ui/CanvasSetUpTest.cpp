/*
 * Checks the parts that set up and dress the game canvas: its creation from a template, the
 * loading picture, the safe area, the stage HUD and the load error panel. The tests build small
 * element trees, hand them the fixture's event objects and then invoke those events themselves in
 * place of the game's senders. Screen size, orientation, notch and the error log are global state,
 * so a test sets what it needs before the component's first frame. Some effects are expected
 * inside the Invoke call, others after a frame has run.
 */
#include <gtest/gtest.h>

#include "UiTestFixture.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "game/data/GameProgressData.h"
#include "game/ui/ContentErrorLog.h"
#include "game/ui/GameUICanvas.h"
#include "game/ui/LoadBackGround.h"
#include "game/ui/LoadErrorPanel.h"
#include "game/ui/PaddingSafeArea.h"
#include "game/ui/StageHud.h"
#include "game/ui/UIGenerator.h"

namespace {

using engine::DeviceOrientation;

class CanvasSetUp : public uitest::UiTestFixture {};

TEST_F(CanvasSetUp, TheGeneratorCreatesTheRealCanvasWhileATestCopyRemovesItself) {
  auto& tmpl = Eng().SharedAssets().Add<engine::ObjectTemplate>("GameUICanvas", "GameUICanvas");
  tmpl.Root().Add<engine::UiTransform>();
  tmpl.Root().Add<engine::Canvas>();
  tmpl.Root().Add<game::GameUICanvas>();  // authored with IsDebug set
  engine::SceneObject& generator = Game().CreateObject("UIGenerator");
  generator.Add<game::UIGenerator>().SetGameUICanvasTemplate(&tmpl);
  engine::SceneObject& authored = Game().CreateObject("TestCanvas");
  authored.Add<game::GameUICanvas>();
  // Both objects destroy themselves in the coming frame, so they are watched through Ref, which
  // can report that its target is gone; the plain references must not be used after it.
  engine::Ref<engine::SceneObject> generatorRef(&generator), authoredRef(&authored);
  Frames(1);
  EXPECT_FALSE(generatorRef.IsAlive());
  EXPECT_FALSE(authoredRef.IsAlive());
  auto canvases = Eng().Scenes().FindAllLive<game::GameUICanvas>();
  ASSERT_EQ(canvases.size(), 1u);
  // The template root carries the debug flag, yet the surviving canvas does not: it is cleared on
  // the generated copy, which is why that one stays while the authored one goes.
  EXPECT_FALSE(canvases[0]->IsDebug);
}

TEST_F(CanvasSetUp, TheLoadingPictureStaysUntilTheStageIsBuilt) {
  engine::SceneObject& go = Element("Loading", {0.f, 0.f}, {1.f, 1.f});
  auto& image = go.Add<engine::Image>();
  // Switched off first, so that finding it on after the frames shows LoadBackGround did it.
  image.SetEnabled(false);
  auto& load = go.Add<game::LoadBackGround>();
  load.SetSceneEvents(m_SceneEvents);
  load.SetBackGround(&image);
  Frames(3);
  EXPECT_TRUE(image.Enabled());
  m_SceneEvents->OnLoadCompleted.Invoke();
  EXPECT_FALSE(image.Enabled());
  // The event object outlives the picture, so a listener left behind would point at a destroyed
  // component.
  engine::Destroy(go);
  Frames(1);
  EXPECT_FALSE(m_SceneEvents->OnLoadCompleted.HasListeners());
}

TEST_F(CanvasSetUp, TheSafeAreaSetsTheAnchorsAndRefitsOnlyWhenTheDeviceTurns) {
  // With 100 taken off both ends of a height of 2000, the share is 100 / 2000 = 0.05, giving
  // anchors from 0.05 to 0.95.
  engine::Screen::SetSimulatedNotch(100.f, 100.f);
  SetScreen(1000.f, 2000.f, DeviceOrientation::Portrait);
  engine::SceneObject& go = Element("Safe", {0.f, 0.f}, {1.f, 1.f});
  auto& rt = *go.Find<engine::UiTransform>();
  // A size offset other than zero, so that its reset by the fit can be seen.
  rt.SetSizeOffset({12.f, 34.f});
  go.Add<game::PaddingSafeArea>();
  Frames(1);
  EXPECT_EQ(rt.AnchorMin(), glm::vec2(0.f, 0.05f));
  EXPECT_EQ(rt.AnchorMax(), glm::vec2(1.f, 0.95f));
  EXPECT_EQ(rt.SizeOffset(), glm::vec2(0.f));

  // Held still: nothing is refitted, whatever the screen says.
  rt.SetAnchorMin({0.3f, 0.3f});
  engine::Screen::SetSimulatedNotch(200.f, 0.f);
  Frames(3);
  EXPECT_EQ(rt.AnchorMin(), glm::vec2(0.3f, 0.3f));

  // The notch is now 200 at the top and nothing at the bottom. Over a height of 1000 that is 0.2,
  // so the top anchor is 0.8; over 2000 it is 0.1, so 0.9.
  struct Turn {
    DeviceOrientation to;
    glm::vec2 screen;
    glm::vec2 min, max;
  } turns[] = {
      {DeviceOrientation::LandscapeLeft, {2000.f, 1000.f}, {0.f, 0.f}, {1.f, 0.8f}},
      {DeviceOrientation::Portrait, {1000.f, 2000.f}, {0.f, 0.f}, {1.f, 0.9f}},
      {DeviceOrientation::FaceUp, {1000.f, 2000.f}, {0.f, 0.f}, {1.f, 0.9f}},  // lying flat counts
  };
  for (const Turn& t : turns) {
    SCOPED_TRACE(int(t.to));
    // The anchor is spoiled before the turn, so the expected minimum can come only from a new fit
    // and not from the one before.
    rt.SetAnchorMin({0.3f, 0.3f});
    SetScreen(t.screen.x, t.screen.y, t.to);
    Frames(1);  // the first frame after the change
    EXPECT_EQ(rt.AnchorMin(), t.min);
    EXPECT_EQ(rt.AnchorMax(), t.max);
  }

  // Held sideways, the notch is at the left or the right edge: the area keeps
  // clear of it on that side.
  engine::Screen::SetSafeInsets(0.f, 42.f, 88.f, 0.f);
  SetScreen(2200.f, 1000.f, DeviceOrientation::LandscapeLeft);
  Frames(1);
  // The left inset is 88 / 2200 = 0.04 of the width and the bottom one 42 / 1000 = 0.042 of the
  // height. Turned the other way, the 88 comes off the right edge: 1 - 0.04 = 0.96.
  EXPECT_EQ(rt.AnchorMin(), glm::vec2(0.04f, 0.042f));
  EXPECT_EQ(rt.AnchorMax(), glm::vec2(1.f, 1.f));
  engine::Screen::SetSafeInsets(0.f, 42.f, 0.f, 88.f);
  SetScreen(2200.f, 1000.f, DeviceOrientation::LandscapeRight);
  Frames(1);
  EXPECT_EQ(rt.AnchorMin(), glm::vec2(0.f, 0.042f));
  EXPECT_FLOAT_EQ(rt.AnchorMax().x, 0.96f);
  // Cleared before the portrait check: a bottom inset of 42 left in place would give 42 / 2000 =
  // 0.021 instead of the zero expected there.
  engine::Screen::SetSafeInsets(0.f, 0.f);

  // Undetermined orientation: refitted every frame.
  SetScreen(1000.f, 2000.f, DeviceOrientation::Unknown);
  Frames(1);
  for (int i = 0; i < 3; ++i) {
    rt.SetAnchorMin({0.3f, 0.3f});
    Frames(1);
    EXPECT_EQ(rt.AnchorMin(), glm::vec2(0.f));
  }
}

TEST_F(CanvasSetUp, TheHudFollowsTheProgressAndPopsTheDiamondTotal) {
  auto& progress = Eng().SharedAssets().Add<game::GameProgressData>("GameProgressData");
  progress.SetStageNumber(4);
  progress.SetDiamondAmount(12);
  engine::SceneObject& root = Element("Hud", {0.f, 0.f}, {1.f, 1.f});
  // The HUD component sits on the root and switches this child, so hiding the panel does not
  // switch off the object that listens for the events.
  engine::SceneObject& panel = Element("Panel", {0.f, 0.9f}, {1.f, 1.f}, &root);
  auto& stage = Element("Stage", {0.f, 0.f}, {0.5f, 1.f}, &panel).Add<engine::Text>();
  auto& diamonds = Element("Diamonds", {0.5f, 0.f}, {1.f, 1.f}, &panel).Add<engine::Text>();
  auto& hud = root.Add<game::StageHud>();
  hud.SetGameProgressData(&progress);
  hud.SetPlayerEvents(m_PlayerEvents);
  hud.SetUIEvents(m_UIEvents);
  hud.SetStageEvents(m_StageEvents);
  hud.SetPanel(&panel);
  hud.SetStageText(&stage);
  hud.SetDiamondText(&diamonds);
  hud.SetStageFormat("STAGE {stage}");
  hud.SetPopScale(1.5f);
  hud.SetPopSeconds(0.2f);
  Frames(1);
  EXPECT_FALSE(panel.IsSwitchedOn());  // not before the run starts
  m_UIEvents->OnTouchGameStartArea.Invoke();
  Frames(1);
  EXPECT_TRUE(panel.IsSwitchedOn());
  EXPECT_EQ(stage.GetText(), "STAGE 4");
  EXPECT_EQ(diamonds.GetText(), "12");
  EXPECT_FLOAT_EQ(diamonds.GetTransform().LocalScale().x, 1.f);

  progress.SetDiamondAmount(13);
  m_PlayerEvents->OnGetDiamond.Invoke();
  Frames(1);
  EXPECT_EQ(diamonds.GetText(), "13");
  EXPECT_FLOAT_EQ(diamonds.GetTransform().LocalScale().x, 1.5f);
  // Three frames after the pickup about 0.1 s of the 0.2 s have passed at thirty frames a second,
  // so the scale must lie strictly between 1.5 and 1. Five more frames bring it to about 0.27 s,
  // past the end.
  Frames(2);
  const float easing = diamonds.GetTransform().LocalScale().x;
  EXPECT_GT(easing, 1.f);
  EXPECT_LT(easing, 1.5f);
  Frames(5);  // past 0.2 s
  EXPECT_FLOAT_EQ(diamonds.GetTransform().LocalScale().x, 1.f);
  m_StageEvents->OnGoal.Invoke();
  EXPECT_FALSE(panel.IsSwitchedOn());
}

class ErrorPanel : public uitest::UiTestFixture {
 protected:
  void SetUp() override {
    // Installed before the fixture starts, so errors logged while it comes up are caught too. The
    // log is static and would otherwise carry entries from one test to the next, hence the
    // clearing here and in TearDown.
    game::ContentErrorLog::Install();
    game::ContentErrorLog::Clear();
    UiTestFixture::SetUp();
  }
  void TearDown() override {
    UiTestFixture::TearDown();
    game::ContentErrorLog::Uninstall();
    game::ContentErrorLog::Clear();
    engine::Log::SetEchoToStderr(false);
  }
  // Called by the test instead of SetUp, because it matters which errors were logged before the
  // panel existed.
  game::LoadErrorPanel& Build() {
    engine::SceneObject& root = Element("LoadError", {0.f, 0.f}, {1.f, 1.f});
    panel = &Element("Panel", {0.05f, 0.3f}, {0.95f, 0.7f}, &root);
    text = &Element("Message", {0.f, 0.f}, {1.f, 1.f}, panel).Add<engine::Text>();
    auto& p = root.Add<game::LoadErrorPanel>();
    p.SetSceneEvents(m_SceneEvents);
    p.SetPanel(panel);
    p.SetMessageText(text);
    return p;
  }
  engine::SceneObject* panel = nullptr;
  engine::Text* text = nullptr;
};

TEST_F(ErrorPanel, ShowsWhichFileFailedAndWhyUntilTheStageLoads) {
  engine::Log::Error("a start-up error: Tuning table \"PlayerData\": missing key \"m_Acceleration\"");
  // Draws the line between two kinds of early error: what was logged before this call is still
  // shown by a panel built later, while an error logged after it but before the panel is left out.
  game::ContentErrorLog::EndStartUp();
  engine::Log::Error("from an earlier stage");  // before this scene: not shown
  Build();
  Frames(2);
  EXPECT_TRUE(panel->IsSwitchedOn());  // the start-up error
  engine::Log::Warning("a warning is not an error");
  engine::Log::Error("Data table \"DataTable/QuizRangeTable\" could not be loaded: line 3, column 7: syntax error");
  // The new error joins the start-up error in the same text, which is why both are searched for;
  // the warning logged alongside must not appear.
  Frames(1);
  EXPECT_NE(text->GetText().find("DataTable/QuizRangeTable"), std::string::npos);
  EXPECT_NE(text->GetText().find("line 3, column 7"), std::string::npos);
  EXPECT_NE(text->GetText().find("m_Acceleration"), std::string::npos);
  EXPECT_EQ(text->GetText().find("earlier"), std::string::npos);
  EXPECT_EQ(text->GetText().find("warning"), std::string::npos);
  m_SceneEvents->OnLoadCompleted.Invoke();
  Frames(1);
  EXPECT_FALSE(panel->IsSwitchedOn());
}

TEST_F(ErrorPanel, StaysClosedWhenNothingIsWrong) {
  game::ContentErrorLog::EndStartUp();
  Build();
  Frames(5);
  EXPECT_FALSE(panel->IsSwitchedOn());
}

}  // namespace
