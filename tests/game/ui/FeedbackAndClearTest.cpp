/*
 * Checks what the player sees and hears after an answer and at the goal: the answer picture, the
 * clear animation with its flash and jingle, and the reload button. Events are invoked by hand and
 * frames counted, at thirty to the second, so durations appear as frame numbers. An answer starts
 * a fade routine on one shared image; the goal starts the clear animation, and a separate event at
 * the end of the goal sequence brings up the reload button. A click there queues a load of the
 * active scene, which happens later in the frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundEmitter.h"
#include "engine/core/Log.h"

#include "UiTestFixture.h"
#include "game/data/SoundClips.h"
#include "game/data/SoundTable.h"
#include "game/ui/AnswerResult.h"
#include "game/ui/ClearUI.h"
#include "game/ui/FadeEffect.h"
#include "game/ui/ReloadUI.h"

namespace {

class Feedback : public uitest::UiTestFixture {
 protected:
  void SetUp() override {
    UiTestFixture::SetUp();
    engine::SceneObject& go = Element("AnswerResult", {0.2f, 0.4f}, {0.8f, 0.6f});
    image = &go.Add<engine::Image>();
    result = &go.Add<game::AnswerResult>();
    result->SetAnswerResultImage(image);
    result->SetCorrectSprite(correct);
    result->SetIncorrectSprite(wrong);
    result->SetPlayerEvents(m_PlayerEvents);
    Frames(1);
  }
  // Empty pictures are enough, since the tests compare pointers and never look at pixels.
  std::shared_ptr<engine::Picture> correct = std::make_shared<engine::Picture>();
  std::shared_ptr<engine::Picture> wrong = std::make_shared<engine::Picture>();
  engine::Image* image = nullptr;
  game::AnswerResult* result = nullptr;
};

TEST_F(Feedback, FadesInOverThreeFramesHoldsASecondAndFadesOutOverSix) {
  EXPECT_FALSE(image->Enabled());
  m_PlayerEvents->OnCollideCorrectWall.Invoke();  // between frames, as a frame-pass sender would
  EXPECT_TRUE(image->Enabled());
  EXPECT_EQ(image->Sprite(), correct);
  // The first fade step runs inside the Invoke call, so the list starts at 1/3 before a frame has
  // passed; two frames later it has reached 1.
  std::vector<float> alphas{image->Color().w};
  for (int i = 0; i < 2; ++i) {
    Frames(1);
    alphas.push_back(image->Color().w);
  }
  EXPECT_NEAR(alphas[0], 1.f / 3.f, 1e-3f);
  EXPECT_NEAR(alphas[1], 2.f / 3.f, 1e-3f);
  EXPECT_NEAR(alphas[2], 1.f, 1e-3f);
  Frames(30);  // opaque through the hold
  EXPECT_FLOAT_EQ(image->Color().w, 1.f);
  EXPECT_TRUE(image->Enabled());
  int fadeFrames = 0;
  // The limit of 20 ends the loop if the image is never disabled, so the test fails on the count
  // below instead of hanging.
  while (image->Enabled() && fadeFrames < 20) {
    Frames(1);
    ++fadeFrames;
    if (image->Enabled()) {
      EXPECT_LT(image->Color().w, 1.f);
    }
  }
  EXPECT_EQ(fadeFrames, 7);  // six fade steps, then the frame that disables it
  EXPECT_LE(image->Color().w, 0.01f);
}

TEST_F(Feedback, ASecondAnswerSwapsThePictureAndTheFirstRoutineToEndHidesIt) {
  m_PlayerEvents->OnCollideCorrectWall.Invoke();
  Frames(15);
  m_PlayerEvents->OnCollideInCorrectWall.Invoke();
  EXPECT_EQ(image->Sprite(), wrong);
  // One answer alone takes 2 + 30 + 7 = 39 frames to disappear, within the 39 to 44 accepted
  // below. The second routine, begun 15 frames later, would end near frame 54, so the range tells
  // which of the two hid the image.
  int frames = 0;
  while (image->Enabled() && frames < 100) {
    Frames(1);
    ++frames;
  }
  // Hidden by the first routine, about 1.3 s after the first answer.
  EXPECT_LT(frames + 15, 45);
  EXPECT_GT(frames + 15, 38);
}

TEST_F(Feedback, StandsStillWhileTheGameIsPaused) {
  m_PlayerEvents->OnCollideInCorrectWall.Invoke();
  Frames(1);
  const float alpha = image->Color().w;
  // With the scale at zero frames still run but game time does not advance, so 100 of them, far
  // more than the whole effect needs, must leave the alpha untouched. The scale is global and is
  // put back at the end.
  engine::Time::SetScale(0.f);
  Frames(100);
  EXPECT_FLOAT_EQ(image->Color().w, alpha);
  EXPECT_TRUE(image->Enabled());
  engine::Time::SetScale(1.f);
}

class ClearScreen : public uitest::UiTestFixture {
 protected:
  void SetUp() override {
    UiTestFixture::SetUp();
    engine::SceneObject& root = Element("ClearUI", {0.f, 0.f}, {1.f, 1.f});
    engine::SceneObject& clear = Element("Clear", {0.1f, 0.5f}, {0.9f, 0.7f}, &root);
    clearImage = &clear.Add<engine::Image>();
    engine::SceneObject& flash = Element("Flash", {0.1f, 0.5f}, {0.9f, 0.7f}, &root);
    flashImage = &flash.Add<engine::Image>();
    // FadeEffect and ClearUI are given the same two images and work on them together, so both
    // components must be wired to the same pair.
    auto& fade = root.Add<game::FadeEffect>();
    fade.SetBaseImage(clearImage);
    fade.SetEffectImage(flashImage);
    auto& ui = root.Add<game::ClearUI>();
    clearUI = &ui;
    ui.SetStageEvents(m_StageEvents);
    ui.SetClearImage(clearImage);
    ui.SetClearEffectImage(flashImage);

    reloadButton = &Element("ReloadButton", {0.3f, 0.1f}, {0.7f, 0.2f});
    reloadButton->Add<engine::Image>();
    auto& button = reloadButton->Add<game::ButtonController>();
    reload = &Element("Reload", {0.f, 0.f}, {0.f, 0.f}).Add<game::ReloadUI>();
    // This local hides the member of the same name for the rest of SetUp, which is why the member
    // is reached through this.
    auto& reload = *this->reload;
    reload.SetStageEvents(m_StageEvents);
    reload.SetButtonController(&button);
    reload.SetReloadButtonObj(reloadButton);
    Frames(1);
  }
  // The clip names of what a goal plays when the table gives clip for the
  // clear jingle (read at start-up, as the game does).
  std::vector<std::string> GoalPlays(const char* clip) {
    auto& mixer = Eng().AddSystem<engine::AudioSystem>(engine::AudioSystem::Backend::Silent);
    game::SoundParam entry;
    entry.SetSoundType(game::SoundType::Clear);
    entry.SetAudioClip(clip);
    auto& table = Eng().SharedAssets().Add<game::SoundTable>("SoundTable");
    table.SetSoundParamList({entry});
    table.OnAfterLoad();
    // The table must be filled and OnAfterLoad run before the clips are preloaded from it. A
    // missing clip is reported here, ahead of the capture further down.
    game::SoundClips::Preload(table);
    clearUI->SetSoundTable(&table);
    clearUI->SetAudioSource(&clearUI->Owner().Add<engine::SoundEmitter>());
    // Begun after the preload, so goalWarnings counts what the goal itself logs and leaves out the
    // start-up warning. A caller's own capture, opened earlier, covers both.
    engine::LogCapture log;
    m_StageEvents->OnGoal.Invoke();
    Frames(45);
    goalWarnings = log.CountLevel(engine::LogLevel::Warning);
    std::vector<std::string> played;
    // The stem drops folder and extension, so a clip played from Sounds/clear is listed as clear.
    for (const auto& p : mixer.Played()) played.push_back(std::filesystem::path(p.Clip).stem().string());
    return played;
  }
  float ClearScale() const { return clearImage->GetTransform().LocalScale().x; }
  float FlashScale() const { return flashImage->GetTransform().LocalScale().x; }
  engine::Image *clearImage = nullptr, *flashImage = nullptr;
  game::ClearUI* clearUI = nullptr;
  int32_t goalWarnings = 0;
  engine::SceneObject* reloadButton = nullptr;
  game::ReloadUI* reload = nullptr;
};

TEST_F(ClearScreen, GrowsInHalfASecondThenFlashesToTwiceItsSize) {
  EXPECT_FALSE(clearImage->Enabled());
  EXPECT_FALSE(flashImage->Enabled());
  m_StageEvents->OnGoal.Invoke();
  EXPECT_TRUE(clearImage->Enabled());
  // The goal shows the image at once but at scale and alpha 0, so nothing is visible until the
  // growth begins in the following frames.
  EXPECT_EQ(ClearScale(), 0.f);
  EXPECT_EQ(clearImage->Color().w, 0.f);
  Frames(15);  // 0.5 s
  EXPECT_NEAR(ClearScale(), 1.f, 1e-4f);
  EXPECT_NEAR(clearImage->Color().w, 1.f, 1e-4f);
  EXPECT_TRUE(flashImage->Enabled());
  Frames(15);
  EXPECT_NEAR(FlashScale(), 2.f, 1e-4f);
  EXPECT_NEAR(flashImage->Color().w, 0.f, 1e-4f);
  Frames(1);
  EXPECT_FALSE(flashImage->Enabled());
  EXPECT_NEAR(clearImage->Color().w, 1.f, 1e-4f);  // held
  Frames(60);                                      // hold and fade out
  // Unlike the answer picture, the clear image is left enabled after fading to alpha 0, and it
  // keeps its full scale.
  EXPECT_TRUE(clearImage->Enabled());
  EXPECT_NEAR(clearImage->Color().w, 0.f, 1e-4f);
  EXPECT_NEAR(ClearScale(), 1.f, 1e-4f);
}

TEST_F(ClearScreen, TheReloadButtonWaitsForTheEndOfTheGoalSequenceAndReloadsTheActiveScene) {
  EXPECT_FALSE(reloadButton->IsSwitchedOn());
  m_StageEvents->OnGoal.Invoke();
  Frames(120);  // the clear animation is over
  EXPECT_FALSE(reloadButton->IsSwitchedOn());
  m_StageEvents->OnGoalSequenceEnd.Invoke();
  EXPECT_TRUE(reloadButton->IsSwitchedOn());

  // A reload loads whatever scene is active, by its name.
  const std::string active = Eng().Scenes().ActiveSceneName();
  int builds = 0;
  // Registering a builder under the active scene's name lets the test count the loads. It builds
  // the managers again because the reload replaces the scene that held them.
  Register(active, [&builds](engine::Scene& s) {
    ++builds;
    testsupport::BuildManagers(s);
  });
  Down({500.f, 300.f});
  EXPECT_EQ(builds, 0);
  Touch(0, engine::TouchState::Up, {500.f, 300.f});
  // Queued at the click, loaded at the end of that frame, once.
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(Eng().Scenes().ActiveSceneName(), active);
  EXPECT_EQ(Eng().Scenes().FindLoaded("Game"), nullptr);  // a single load
  Frames(2);
  EXPECT_EQ(builds, 1);
}

TEST_F(ClearScreen, TwoClicksInOneFrameReloadOnce) {
  const std::string active = Eng().Scenes().ActiveSceneName();
  int builds = 0;
  Register(active, [&builds](engine::Scene& s) {
    ++builds;
    testsupport::BuildManagers(s);
  });
  // The handler is called twice directly, with no frame between, so both requests are pending when
  // the load takes place and must result in a single build.
  reload->OnPointerClick();
  reload->OnPointerClick();
  Frames(1);
  EXPECT_EQ(builds, 1);
}

TEST_F(ClearScreen, TheJinglePlaysOnceAtTheGoal) {
  engine::LogCapture log;
  EXPECT_EQ(GoalPlays("Sounds/clear"), std::vector<std::string>{"clear"});
  EXPECT_EQ(log.CountLevel(engine::LogLevel::Warning), 0);
}

TEST_F(ClearScreen, AMissingJingleCostsOnlyTheSound) {
  engine::LogCapture log;
  // No sound is played, yet the clear image is enabled afterwards: the goal animation does not
  // depend on the jingle.
  EXPECT_TRUE(GoalPlays("Sounds/no_such_jingle").empty());
  EXPECT_EQ(log.CountContaining("no_such_jingle"), 1);  // one warning, at start-up
  EXPECT_EQ(goalWarnings, 0);
  EXPECT_TRUE(clearImage->Enabled());
}

}  // namespace
