/*
 * Checks the start screen from its pulsing prompt through the press and the one-second fade to the
 * event that starts the run. Build makes the screen and is also kept as the builder for the game
 * scene, so a later load creates a fresh one and points the members at it. A Counter on the touch
 * event shows that the run starts once, and not at the press. A static flag, cleared when the run
 * starts, decides whether the title appears on the next screen.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestFixture.h"
#include "game/ui/GameStartArea.h"

namespace {

class StartScreen : public uitest::UiTestFixture {
 protected:
  void SetUp() override {
    UiTestFixture::SetUp();
    // The flag is static and survives the scene, so it is set before Build here and again in
    // TearDown; a test that starts the run leaves it false.
    game::GameStartArea::IS_GAMEPLAY_START_FIRST = true;
    m_BuildGame = [this](engine::Scene&) { Build(); };
    Build();
    counter = &Game().CreateObject("Counter").Add<uitest::Counter>();
    m_UIEvents->OnTouchGameStartArea += counter->Callback();
    Frames(1);
  }
  void TearDown() override {
    // Unsubscribed before the fixture is torn down, while the counter and the event object are
    // both still there.
    if (counter) m_UIEvents->OnTouchGameStartArea -= counter->Callback();
    game::GameStartArea::IS_GAMEPLAY_START_FIRST = true;
    UiTestFixture::TearDown();
  }
  void Build() {
    m_Canvas = &Game().CreateObject("Canvas");
    m_Canvas->Add<engine::UiTransform>();
    m_Canvas->Add<engine::Canvas>();
    engine::SceneObject& root = Element("GameStartArea", {0.f, 0.f}, {1.f, 1.f});
    auto& touch = root.Add<engine::Image>();
    // Alpha 0 makes the touch area invisible, yet it still takes the presses over the whole
    // screen.
    touch.SetColor({1.f, 1.f, 1.f, 0.f});
    auto& button = root.Add<game::ButtonController>();
    bg = &Element("BackGround", {0.f, 0.f}, {1.f, 1.f}, &root);
    bgImage = &bg->Add<engine::Image>();
    bgImage->SetColor({0.2f, 0.4f, 0.8f, 1.f});
    title = &Element("Title", {0.1f, 0.6f}, {0.9f, 0.8f}, &root);
    titleImage = &title->Add<engine::Image>();
    tap = &Element("TaptoPlay", {0.2f, 0.2f}, {0.8f, 0.3f}, &root);
    tapImage = &tap->Add<engine::Image>();
    area = &root.Add<game::GameStartArea>();
    area->SetButtonController(&button);
    area->SetUIEvents(m_UIEvents);
    area->SetTitle(title);
    area->SetTitleImage(titleImage);
    area->SetTaptoPlayTransform(tap->Find<engine::UiTransform>());
    area->SetTaptoPlay(tap);
    area->SetTaptoPlayImage(tapImage);
    area->SetGameStartArea(&touch);
    area->SetBackGround(bg);
    area->SetBackGroundImage(bgImage);
  }
  float TapScale() const { return tap->GetTransform().LocalScale().x; }

  const glm::vec2 centre{500.f, 1000.f};
  engine::SceneObject *bg = nullptr, *title = nullptr, *tap = nullptr;
  engine::Image *bgImage = nullptr, *titleImage = nullptr, *tapImage = nullptr;
  game::GameStartArea* area = nullptr;
  uitest::Counter* counter = nullptr;
};

TEST_F(StartScreen, ThePromptPulsesWithinTenPercentAndIsExactlyOneAtTimeZero) {
  float lo = 2.f, hi = 0.f;
  for (int i = 0; i < 90; ++i) {  // three seconds: more than one period of 2.09 s
    Frames(1);
    const float s = TapScale();
    // The factor 3 gives a period of 2 * pi / 3, about 2.09 s, and 0.1 the swing: near 0.52 s the
    // sine is 1 and the scale 1.1.
    EXPECT_NEAR(s, 1.f + 0.1f * std::sin(3.f * engine::Time::GameTime()), 1e-5f);
    lo = std::min(lo, s);
    hi = std::max(hi, s);
  }
  EXPECT_GE(lo, 0.9f);
  EXPECT_LE(hi, 1.1f);
  EXPECT_LT(lo, 0.91f);
  EXPECT_GT(hi, 1.09f);
  // At time zero the sine is 0 and the scale exactly 1. The routine is stepped by hand, because a
  // frame would move the clock on first.
  engine::Time::Mutable().Time = 0.f;
  engine::Routine pulse = area->TaptoPlayCoroutine();
  pulse.MoveNext();
  EXPECT_EQ(area->CurrentTaptoPlaySize(), glm::vec3(1.f));
}

TEST_F(StartScreen, APressFadesForASecondAndOnlyThenStartsTheRun) {
  Frames(10);
  EXPECT_TRUE(title->IsSwitchedOn());  // first stage since launch
  Down(centre);
  EXPECT_EQ(TapScale(), 1.f);    // the pulse stopped, back to full size
  EXPECT_EQ(counter->Count, 0);  // never at the press
  Up(centre);
  Frames(27);  // 29 frames after the press: the fade clock is below 1 s
  EXPECT_EQ(counter->Count, 0);
  EXPECT_GT(titleImage->Color().w, 0.f);
  EXPECT_LT(bgImage->Color().w, 0.2f);
  EXPECT_TRUE(area->Owner().IsSwitchedOn());
  // These bring the count to 32 frames after the press, about 1.07 s, just past the end of the
  // fade; at 29 frames it was about 0.97 s.
  Frames(3);
  EXPECT_EQ(counter->Count, 1);
  EXPECT_FALSE(area->Owner().IsSwitchedOn());
  EXPECT_FALSE(title->IsSwitchedOn());
  EXPECT_FALSE(tap->IsSwitchedOn());
  EXPECT_FALSE(bg->IsSwitchedOn());
  EXPECT_FALSE(area->Owner().Find<engine::Image>()->Enabled());
  EXPECT_FALSE(game::GameStartArea::IS_GAMEPLAY_START_FIRST);
  // Longer than a whole further fade, to show that the event is not raised again.
  Frames(40);
  EXPECT_EQ(counter->Count, 1);
}

TEST_F(StartScreen, ThePromptFlashesEverySecondFrameAtThirtyFramesASecond) {
  std::vector<bool> shown;
  Down(centre);
  shown.push_back(tapImage->Enabled());
  Idle();
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    shown.push_back(tapImage->Enabled());
  }
  // Press frame, then a change at every second frame.
  EXPECT_EQ(shown, (std::vector<bool>{true, true, false, false, true, true, false, false, true}));
}

TEST_F(StartScreen, ASecondPressDuringTheFadeStillStartsTheRunOnce) {
  Tap(centre);
  Frames(10);
  Tap(centre);  // the touch area stays enabled until the start screen closes
  // Enough for a full fade counted from the second press too, so a second routine started by it
  // would have shown up as a count of 2.
  Frames(40);
  EXPECT_EQ(counter->Count, 1);
}

TEST_F(StartScreen, TheTitleShowsOnlyOnTheFirstStageSinceLaunch) {
  EXPECT_TRUE(title->IsSwitchedOn());
  Tap(centre);
  Frames(35);
  ASSERT_EQ(counter->Count, 1);
  // The next stage: the game scene is loaded again.
  Eng().Scenes().LoadNow("Game", engine::LoadMode::Additive);
  // The load has run Build again, so title, bg and tap now name new objects. The title is off
  // because the first run cleared the static flag, while the rest of the screen is shown as
  // before.
  Frames(1);
  EXPECT_FALSE(title->IsSwitchedOn());
  EXPECT_TRUE(bg->IsSwitchedOn());
  EXPECT_TRUE(tap->IsSwitchedOn());
  EXPECT_TRUE(tapImage->Enabled());
}

}  // namespace
