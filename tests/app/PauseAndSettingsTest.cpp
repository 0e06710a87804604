// The pause and the settings of a run, played through the canvas as the scene
// dump shows it: buttons are found by name and pressed where the dump says
// they are, with real touches, on the real game scenes.
#include <gtest/gtest.h>

#include "app/RunUiFixture.h"
#include "engine/core/Time.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/data/GameProgressData.h"
#include "game/data/GameSettings.h"
#include "game/frame/PauseManager.h"

namespace {

using runui::json;

class PauseAndSettings : public runui::RunUiFixture {
 protected:
  void SetUp() override {
    RunUiFixture::SetUp();
    Boot();
  }
  game::GameSettings& Settings() { return Asset<game::GameSettings>(game::GameSettings::ASSET_NAME); }
  // The text a settings toggle shows.
  std::string ValueOf(const std::string& toggle) {
    std::string out;
    Eng().Scenes().ForEachObject([&](engine::SceneObject& go) {
      if (go.Name() == toggle)
        for (const engine::SceneObject* child : go.Children())
          if (auto* t = child->Find<engine::Text>()) out = t->GetText();
    });
    return out;
  }
};

TEST_F(PauseAndSettings, TheDumpPlacesEachButtonWhereATouchFindsIt) {
  // The debug panel's corner button, bottom right: a touch at the middle of
  // its dumped rectangle opens the panel; the same point mirrored top to
  // bottom (a dump with its origin at the top) does not.
  const json button = Element("DebugButton");
  const glm::vec2 p = Middle(button);
  EXPECT_LT(p.y, 100.f) << "bottom-left origin";
  EXPECT_GT(p.x, 400.f);
  const glm::vec2 mirrored{p.x, SCREEN.y - p.y};
  Touch(mirrored, engine::TouchState::Down);
  Touch(mirrored, engine::TouchState::Up);
  EXPECT_FALSE(Shown("DebugMenu01"));
  Tap("DebugButton");
  EXPECT_TRUE(Shown("DebugMenu01"));
  // Every element has a whole rectangle inside the screen.
  for (const json& e : Canvas()) {
    const json& r = e["rect"];
    ASSERT_EQ(r.size(), 4u) << e["path"];
    EXPECT_GE(r[2].get<float>(), 0.f) << e["path"];
    EXPECT_GE(r[3].get<float>(), 0.f) << e["path"];
  }
}

TEST_F(PauseAndSettings, OnANotchedScreenAHiddenButtonIsDumpedWhereItWillShow) {
  engine::Screen::SetSimulatedNotch(88.f, 68.f);
  Restart();
  Frames(2);
  const json hidden = Element("ResumeButton");
  EXPECT_FALSE(hidden["shown"].get<bool>());
  StartRun();
  const json pause = Element("PauseButton");
  EXPECT_LE(pause["rect"][1].get<float>() + pause["rect"][3].get<float>(), SCREEN.y - 88.f) << "below the notch";
  Tap("PauseButton");
  EXPECT_EQ(Element("ResumeButton")["rect"], hidden["rect"]);
  Tap("ResumeButton");
  EXPECT_FALSE(Shown("PauseOverlay"));
  engine::Screen::SetSimulatedNotch(0.f, 0.f);
}

TEST_F(PauseAndSettings, ThePauseButtonStopsGameTimeAndPhysicsUntilResume) {
  EXPECT_FALSE(Shown("PauseButton")) << "no pause on the start screen";
  StartRun();
  Frames(20);
  ASSERT_TRUE(Shown("PauseButton"));
  Tap("PauseButton");
  ASSERT_TRUE(Shown("PauseOverlay"));
  EXPECT_TRUE(Shown("ResumeButton"));
  const float time = engine::Time::GameTime();
  const glm::vec3 at = RunnerPosition();
  Frames(30);
  EXPECT_EQ(engine::Time::GameTime(), time);
  EXPECT_EQ(RunnerPosition(), at);
  Tap("ResumeButton");
  EXPECT_FALSE(Shown("PauseOverlay"));
  Frames(15);
  EXPECT_GT(engine::Time::GameTime(), time + 0.4f);
  EXPECT_GT(RunnerPosition().z, at.z + 0.5f) << "the runner runs on";
  EXPECT_FALSE(game::PauseManager::Instance()->IsPause());
}

TEST_F(PauseAndSettings, KeysToggleTheOverlayAndLeavingTheGameOpensIt) {
  StartRun();
  enum class Way { B, Escape, Leaving };
  for (Way way : {Way::B, Way::Escape, Way::Leaving}) {
    SCOPED_TRACE(int(way));
    if (way == Way::Leaving) {
      LeaveGame();
      LeaveGame();  // leaving twice keeps it open
    } else {
      Key(way == Way::B ? engine::Key::B : engine::Key::Escape);
    }
    EXPECT_TRUE(Shown("PauseOverlay"));
    EXPECT_EQ(engine::Time::Scale(), 0.f);
    if (way == Way::Leaving)
      Tap("ResumeButton");  // the player comes back to the overlay
    else
      Key(way == Way::B ? engine::Key::B : engine::Key::Escape);
    EXPECT_FALSE(Shown("PauseOverlay"));
    EXPECT_EQ(engine::Time::Scale(), 1.f);
  }
}

TEST_F(PauseAndSettings, RestartStageBuildsTheSameStageAndTheGameRunsAgain) {
  StartRun();
  Frames(30);
  const int32_t stage = Asset<game::GameProgressData>("GameProgressData").StageNumber();
  Tap("PauseButton");
  const int loads = m_Loads;
  Tap("RestartButton");
  WaitForLoad();
  EXPECT_EQ(m_Loads, loads + 1);
  EXPECT_EQ(Asset<game::GameProgressData>("GameProgressData").StageNumber(), stage);
  EXPECT_EQ(engine::Time::Scale(), 1.f);
  EXPECT_TRUE(Shown("GameStartArea"));
  EXPECT_FALSE(Shown("PauseOverlay"));
  EXPECT_FALSE(Shown("PauseButton"));
  // Keys before the next run belong to nobody's menu: no overlay.
  Key(engine::Key::Escape);
  EXPECT_FALSE(Shown("PauseOverlay"));
}

TEST_F(PauseAndSettings, AChoiceMadeInTheSettingsSurvivesARestartAndTheSaveKeepsItsThreeKeys) {
  WriteFile("savedata.json", "{\"stage_num\":3,\"diamond_amount\":17,\"total_stage_count\":5}");
  Restart();
  StartRun();
  Tap("PauseButton");
  Tap("SettingsButton");
  ASSERT_TRUE(Shown("SettingsPanel"));
  EXPECT_EQ(ValueOf("SoundSettingToggle"), "ON");
  EXPECT_EQ(ValueOf("SteeringSettingToggle"), "NORMAL");
  Tap("SoundSettingToggle");
  Tap("SteeringSettingToggle");
  Tap("VibrationSettingToggle");
  EXPECT_EQ(ValueOf("SoundSettingToggle"), "OFF");
  EXPECT_EQ(ValueOf("SteeringSettingToggle"), "QUICK");
  Tap("BackButton");
  EXPECT_FALSE(Shown("SettingsPanel"));
  EXPECT_TRUE(Shown("PauseOverlay"));
  EXPECT_EQ(ReadFile("settings.json"),
            "{\"sound\":false,\"music\":true,\"vibration\":false,\"sensitivity\":2,\"skin\":0}");

  Restart();
  EXPECT_FALSE(Settings().SoundOn());
  EXPECT_FALSE(Settings().VibrationOn());
  EXPECT_TRUE(Settings().MusicOn());
  EXPECT_EQ(Settings().Sensitivity(), 2);
  EXPECT_EQ(ReadFile("savedata.json"), "{\"stage_num\":3,\"diamond_amount\":17,\"total_stage_count\":5}");
  EXPECT_EQ(Asset<game::GameProgressData>("GameProgressData").DiamondAmount(), 17);
}

TEST_F(PauseAndSettings, TheSteeringStepScalesHowFarTheSameDragMovesTheRunner) {
  // The same finger movement at each step, each on a fresh launch.
  float moved[game::GameSettings::SENSITIVITY_STEPS] = {};
  for (int32_t step = 0; step < game::GameSettings::SENSITIVITY_STEPS; ++step) {
    SCOPED_TRACE(step);
    WriteFile("settings.json", "{\"sensitivity\":" + std::to_string(step) + "}");
    Restart();
    StartRun();
    const float x = RunnerPosition().x;
    glm::vec2 finger{270.f, 300.f};
    Touch(finger, engine::TouchState::Down);
    for (int i = 0; i < 6; ++i) {
      finger.x += 2.f;
      Touch(finger, engine::TouchState::Moving, {2.f, 0.f});
    }
    Touch(finger, engine::TouchState::Up);
    Frames(3);
    moved[step] = RunnerPosition().x - x;
  }
  EXPECT_GT(moved[0], 0.f);
  EXPECT_GT(moved[1], moved[0] * 1.2f);
  EXPECT_GT(moved[2], moved[1] * 1.2f);
}

}  // namespace
