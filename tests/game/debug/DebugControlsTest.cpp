/*
 * Taps a row of on-screen buttons and checks what the debug controls do to the shared assets, the
 * shown text and the DebugTargets hooks. The fixture adds PlayerData, ModelData and
 * GameProgressData before each test, and the test hands them to the controls. A control is wired
 * to its button and data first, then one frame lets it start, and only then do taps count. The
 * hooks and the time scale are global, so the fixture puts them back afterwards. The last test
 * needs no buttons and reads the log instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/debug/CheckBounds.h"
#include "game/debug/DebugControls.h"
#include "game/debug/DebugTargets.h"
#include "game/frame/PauseManager.h"
#include "ui/UiTestFixture.h"

namespace {

class DebugPanel : public uitest::UiTestFixture {
 protected:
  void SetUp() override {
    UiTestFixture::SetUp();
    auto& assets = Eng().SharedAssets();
    player = &assets.Add<game::PlayerData>("PlayerData");
    models = &assets.Add<game::ModelData>("ModelData");
    progress = &assets.Add<game::GameProgressData>("GameProgressData");
    game::DebugTargets::Reset();
  }
  void TearDown() override {
    // The tests store lambdas that capture their locals by reference. Dropping them here keeps a
    // later call from reaching variables that are gone.
    game::DebugTargets::Reset();
    // A test that stops early with the panel open would leave the scale at 0, and the next test
    // would start with game time standing still.
    engine::Time::SetScale(1.f);
    UiTestFixture::TearDown();
  }
  // A row of buttons across the bottom; returns button i's centre.
  game::ButtonController& Btn(int i) {
    // Each button takes a tenth of the width, so button 2 spans 0.2 to 0.3 and indices 0 to 9 fit
    // side by side.
    const float x0 = 0.1f * float(i);
    return Button(("Button" + std::to_string(i)).c_str(), {x0, 0.f}, {x0 + 0.1f, 0.1f});
  }
  // Pixel position to tap for button i. It matches Btn on a screen 1000 pixels wide: button 2 has
  // its centre at 0.25 of the width, which is 250. Change the two together.
  static glm::vec2 At(int i) { return {100.f * float(i) + 50.f, 100.f}; }
  engine::Text& Label() { return Element("Label", {0.f, 0.5f}, {1.f, 0.6f}).Add<engine::Text>(); }
  void Skins(std::vector<int> materialCounts) {
    std::vector<game::CharacterModel> list;
    for (int n : materialCounts) {
      game::CharacterModel m;
      std::vector<std::string> mats;
      // The model is pushed only at the end of the loop body, so list.size() is its own index
      // here. Skins({2, 1}) gives Mat0_0, Mat0_1 and Skeleton0, then Mat1_0 and Skeleton1.
      for (int k = 0; k < n; ++k) mats.push_back("Mat" + std::to_string(list.size()) + "_" + std::to_string(k));
      m.SetMaterials(mats);
      // The tests tell models apart by this name, which comes back through Avatar().
      m.SetSkeleton("Skeleton" + std::to_string(list.size()));
      list.push_back(m);
    }
    models->SetCharacterModels(list);
  }
  // These point at the assets added in SetUp, so a test must not delete them or keep them past its
  // own end.
  game::PlayerData* player = nullptr;
  game::ModelData* models = nullptr;
  game::GameProgressData* progress = nullptr;
};

TEST_F(DebugPanel, SpeedSteppersHaveNoBoundsAndTheDisplayFollowsEveryPress) {
  auto& plus = Btn(0);
  auto& minus = Btn(1);
  auto& sidePlus = Btn(2);
  auto& text = Label();
  auto& sideText = Element("SideLabel", {0.f, 0.7f}, {1.f, 0.8f}).Add<engine::Text>();
  auto& speed = Game().CreateObject("Speed").Add<game::PlayerSpeedDebug>();
  speed.SetPlayerData(player);
  speed.SetPlusButton(&plus);
  speed.SetMinusButton(&minus);
  speed.SetSpeedText(&text);
  auto& side = Game().CreateObject("Side").Add<game::SideMoveSpeedDebug>();
  side.SetPlayerData(player);
  side.SetPlusButton(&sidePlus);
  side.SetSpeedText(&sideText);
  // The speeds are set before the first frame, so the label already shows 15 without any press.
  player->SetForwardMoveSpeed(15.f);
  player->SetSideMoveSpeed(15.f);
  Frames(1);
  EXPECT_EQ(text.GetText(), "15");
  // The forward step is 0.5. Ten presses go from 15 to 10, and the text drops a trailing zero:
  // "14", not "14.0".
  const char* shown[] = {"14.5", "14", "13.5", "13", "12.5", "12", "11.5", "11", "10.5", "10"};
  for (const char* want : shown) {
    Tap(At(1));
    EXPECT_EQ(text.GetText(), want);
  }
  EXPECT_FLOAT_EQ(player->ForwardMoveSpeed(), 10.f);
  // 21 presses of 0.5 take 10.5 off the 10 reached above, which leaves -0.5.
  for (int i = 0; i < 21; ++i) Tap(At(1));
  EXPECT_FLOAT_EQ(player->ForwardMoveSpeed(), -0.5f);  // no lower bound
  Tap(At(0));
  EXPECT_FLOAT_EQ(player->ForwardMoveSpeed(), 0.f);
  Tap(At(2));
  // The side step is 0.05, which has no exact binary form, so the sum is compared with a
  // tolerance. The forward steps are halves and stay exact.
  EXPECT_NEAR(player->SideMoveSpeed(), 15.05f, 1e-5f);
  EXPECT_EQ(sideText.GetText(), "15.05");
}

TEST_F(DebugPanel, TheStageSelectorClampsToOneAndTheMaximum) {
  // The upper limit comes from this hook, so the test sets its own maximum of 10.
  game::DebugTargets::MaxStageCount = [] { return 10; };
  auto& plus = Btn(0);
  auto& minus = Btn(1);
  auto& text = Label();
  auto& select = Game().CreateObject("Select").Add<game::StageSelectDebug>();
  select.SetGameProgressData(progress);
  select.SetSceneEvents(m_SceneEvents);
  select.SetPlusButton(&plus);
  select.SetMinusButton(&minus);
  select.SetNumberText(&text);
  auto& shownText = Element("Shown", {0.f, 0.7f}, {1.f, 0.8f}).Add<engine::Text>();
  auto& number = Game().CreateObject("Number").Add<game::StageNumberDebug>();
  number.SetGameProgressData(progress);
  number.SetSceneEvents(m_SceneEvents);
  number.SetStageNumber(&shownText);
  progress->SetStageNumber(9);
  Frames(1);
  // Both labels are checked only after this event has been raised by hand, with the stage number
  // already in place.
  m_SceneEvents->OnLoadCompleted.Invoke();
  EXPECT_EQ(text.GetText(), "9");
  EXPECT_EQ(shownText.GetText(), "9");
  // The first press goes from 9 to 10 and the second must stay at 10.
  Tap(At(0));
  Tap(At(0));
  EXPECT_EQ(progress->StageNumber(), 10);
  EXPECT_EQ(text.GetText(), "10");
  // The number is changed behind the selector's back. Three presses must then give 1, 1, 1; a
  // selector counting from its own remembered 10 would end at 7.
  progress->SetStageNumber(2);
  Tap(At(1));
  Tap(At(1));
  Tap(At(1));
  EXPECT_EQ(progress->StageNumber(), 1);
  EXPECT_EQ(text.GetText(), "1");
}

TEST_F(DebugPanel, SkinsAndColoursCycleAndTheSkinResetsTheColour) {
  Skins({2, 1});
  std::vector<std::string> calls;
  // Both hooks write to one list, so the checks see the order of skin and colour calls as well as
  // their number.
  game::DebugTargets::ChangeSkin = [&](const game::CharacterModel& m) { calls.push_back("skin " + m.Avatar()); };
  game::DebugTargets::ChangeColor = [&](const std::string& mat) { calls.push_back("color " + mat); };
  auto& skinButton = Btn(0);
  auto& colorButton = Btn(1);
  auto& skin = Game().CreateObject("Skin").Add<game::SkinChangeDebug>();
  skin.SetButtonController(&skinButton);
  skin.SetModelData(models);
  auto& color = Game().CreateObject("Color").Add<game::ColorChangeDebug>();
  color.SetButtonController(&colorButton);
  color.SetModelData(models);
  models->SetCurrentSkinIndex(7);  // past the catalogue: the runner wears skin 0
  // Colour 1 exists on skin 0, yet it must fall back to 0 as well, because it was chosen together
  // with a skin index that is out of range.
  models->SetCurrentColorIndex(1);
  Frames(1);
  EXPECT_EQ(models->CurrentSkinIndex(), 0);
  EXPECT_EQ(models->CurrentColorIndex(), 0);
  Tap(At(1));  // skin 0 has two colours
  Tap(At(1));
  EXPECT_EQ(calls, (std::vector<std::string>{"color Mat0_1", "color Mat0_0"}));
  // This moves to skin 1 and puts the colour back to 0, so the next colour press starts from the
  // new skin's own list.
  Tap(At(0));
  Tap(At(1));  // skin 1 has one colour: index 0, reapplied
  EXPECT_EQ(models->CurrentColorIndex(), 0);
  Tap(At(1));
  models->SetCurrentColorIndex(0);
  // Cleared so that the next check sees the calls of one press only.
  calls.clear();
  Tap(At(0));  // from the last skin back to skin 0, colour not reapplied
  // A single entry shows that changing the skin sets the colour index without calling ChangeColor.
  EXPECT_EQ(calls, (std::vector<std::string>{"skin Skeleton0"}));
  EXPECT_EQ(models->CurrentSkinIndex(), 0);
  EXPECT_EQ(models->CurrentColorIndex(), 0);
}

// After a reload the runner wears the skin the indices name (the scene dressed it
// from them), so the stepper's first press moves on from that skin.
TEST_F(DebugPanel, TheSkinStepperGoesOnFromTheSkinTheRunnerWears) {
  Skins({2, 1, 1});
  std::vector<std::string> calls;
  game::DebugTargets::ChangeSkin = [&](const game::CharacterModel& m) { calls.push_back(m.Avatar()); };
  // Index 1 lies inside the catalogue of three, so the first frame must leave it as it is.
  models->SetCurrentSkinIndex(1);
  models->SetCurrentColorIndex(0);
  auto& skin = Game().CreateObject("Skin").Add<game::SkinChangeDebug>();
  skin.SetButtonController(&Btn(0));
  skin.SetModelData(models);
  Frames(1);
  EXPECT_EQ(models->CurrentSkinIndex(), 1);
  Tap(At(0));
  Tap(At(0));
  // The presses go from 1 to 2 and then wrap to 0. A stepper starting from 0 would have given
  // Skeleton1 first.
  EXPECT_EQ(calls, (std::vector<std::string>{"Skeleton2", "Skeleton0"}));
}

TEST_F(DebugPanel, EmptyCataloguesLeaveTheIndicesAlone) {
  // One model without materials: the skin exists but has no colour to step to, so a press has no
  // count to wrap by.
  Skins({0});
  auto& skinButton = Btn(0);
  auto& colorButton = Btn(1);
  auto& color = Game().CreateObject("Color").Add<game::ColorChangeDebug>();
  color.SetButtonController(&colorButton);
  color.SetModelData(models);
  Frames(1);
  Tap(At(1));
  EXPECT_EQ(models->CurrentColorIndex(), 0);
  // Now there is no model at all. The skin control is created after this, so it also has to start
  // on an empty catalogue.
  models->SetCharacterModels({});
  auto& skin = Game().CreateObject("Skin").Add<game::SkinChangeDebug>();
  skin.SetButtonController(&skinButton);
  skin.SetModelData(models);
  Frames(1);
  Tap(At(0));
  EXPECT_EQ(models->CurrentSkinIndex(), 0);
}

TEST_F(DebugPanel, TheSpeedUpSwitchAndTheCameraButton) {
  auto& toggleButton = Btn(0);
  auto& cameraButton = Btn(1);
  auto& on = Element("On", {0.f, 0.5f}, {0.1f, 0.6f}).Add<engine::Image>();
  auto& toggle = Game().CreateObject("Toggle").Add<game::CorrectAccelerateDebug>();
  toggle.SetButtonController(&toggleButton);
  toggle.SetPlayerData(player);
  toggle.SetToggleImage(&on);
  int cameraChanges = 0;
  game::DebugTargets::ChangeMain = [&] { ++cameraChanges; };
  Game().CreateObject("Camera").Add<game::CameraChangeDebug>().SetButtonConteroller(&cameraButton);
  // Set before the first frame, so the image must take its state from the data at start and not
  // from a press.
  player->SetIsCorrectAcceleration(true);
  Frames(1);
  EXPECT_TRUE(on.Enabled());
  Tap(At(0));
  EXPECT_FALSE(player->IsCorrectAcceleration());
  EXPECT_FALSE(on.Enabled());
  Tap(At(1));
  Tap(At(1));
  EXPECT_EQ(cameraChanges, 2);
}

TEST_F(DebugPanel, ThePanelIsOpenExactlyWhileThePlayerPauseHolds) {
  auto& open = Btn(0);
  engine::SceneObject& panel = Element("Panel", {0.f, 0.2f}, {1.f, 0.9f});
  auto& menu = Game().CreateObject("Menu").Add<game::DebugMenuButton>();
  menu.SetDebugMenu01(&panel);
  menu.SetButtonController(&open);
  Frames(1);
  auto* pause = game::PauseManager::Instance();
  EXPECT_FALSE(panel.IsSwitchedOn());
  Tap(At(0));
  EXPECT_TRUE(panel.IsSwitchedOn());
  EXPECT_TRUE(pause->IsPlayerPause());
  EXPECT_EQ(engine::Time::Scale(), 0.f);
  // The time scale is shared by all pause reasons. Closing the panel ends the player pause only,
  // so the scale stays 0 until the effect pause is resumed too.
  pause->EffectPause();  // another reason holds
  Tap(At(0));
  EXPECT_FALSE(panel.IsSwitchedOn());
  EXPECT_FALSE(pause->IsPlayerPause());
  EXPECT_EQ(engine::Time::Scale(), 0.f);
  pause->EffectPauseResume();
  EXPECT_EQ(engine::Time::Scale(), 1.f);
}

TEST_F(DebugPanel, ReloadFromTheOpenPanelLiftsThePauseFirst) {
  auto& open = Btn(0);
  auto& reloadButton = Btn(1);
  engine::SceneObject& panel = Element("Panel", {0.f, 0.f}, {1.f, 1.f});
  auto& menu = Game().CreateObject("Menu").Add<game::DebugMenuButton>();
  menu.SetDebugMenu01(&panel);
  menu.SetButtonController(&open);
  Game().CreateObject("Reload").Add<game::ReloadDebug>().SetButtonController(&reloadButton);
  const std::string active = Eng().Scenes().ActiveSceneName();
  int builds = 0;
  // The active scene's name gets a builder that counts its runs, so builds reaching 1 shows that
  // the press loaded the same scene again.
  Register(active, [&builds](engine::Scene& s) {
    ++builds;
    testsupport::BuildManagers(s);
  });
  Frames(1);
  Tap(At(0));
  // Without a pause held at this point, the checks after the reload would pass even if nothing had
  // been lifted.
  ASSERT_TRUE(game::PauseManager::Instance()->IsPlayerPause());
  Tap(At(1));
  EXPECT_EQ(builds, 1);
  EXPECT_FALSE(game::PauseManager::Instance()->IsPlayerPause());
  EXPECT_EQ(engine::Time::Scale(), 1.f);
}

TEST_F(DebugPanel, CheckBoundsWritesOneLinePerRendererInOrder) {
  auto& checker = Game().CreateObject("Checker").Add<game::CheckBounds>();
  for (const char* name : {"Floor", "Wall"}) {
    engine::SceneObject& go = Game().CreateObject(name);
    go.GetTransform().SetLocalPosition({1.f, 2.f, 3.f});
    checker.AddMesh(&go.Add<engine::MeshDrawer>());
  }
  Frames(1);
  std::vector<std::string> order;
  // The log may hold other lines too. Only those starting with one of the two names and a space
  // are kept, cut down to the name.
  for (const auto& l : Logs().Lines())
    if (l.Text.rfind("Floor ", 0) == 0 || l.Text.rfind("Wall ", 0) == 0) {
      order.push_back(l.Text.substr(0, l.Text.find(' ')));
      EXPECT_NE(l.Text.find("Center: ("), std::string::npos);
    }
  // Comparing whole vectors checks the order and also that each renderer wrote exactly one line.
  EXPECT_EQ(order, (std::vector<std::string>{"Floor", "Wall"}));
}

}  // namespace
