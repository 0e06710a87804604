// The wardrobe on the real start screen, pressed through the touch input: an
// outfit unlocks when the saved diamond total reaches its threshold, a chosen
// one is on the runner at once and is what the runner wears after a restart.
#include <gtest/gtest.h>

#include "app/RunUiFixture.h"
#include "engine/render/CharacterDrawer.h"
#include "game/data/GameSettings.h"
#include "game/data/ModelData.h"
#include "game/player/CharacterSkins.h"
#include "game/player/Player.h"

namespace {

class Wardrobe : public runui::RunUiFixture {
 protected:
  void Launch(int32_t diamonds) {
    WriteFile("savedata.json",
              "{\"stage_num\":1,\"diamond_amount\":" + std::to_string(diamonds) + ",\"total_stage_count\":1}");
    Restart();
  }
  // The colour the runner is drawn in.
  glm::vec4 RunnerColor() {
    game::Player* p = game::Player::Instance();
    const auto* drawer = p ? p->Owner().FindInTree<engine::CharacterDrawer>() : nullptr;
    const auto m = drawer ? drawer->MaterialIn(0) : nullptr;
    return m ? m->Color() : glm::vec4(-1.f);
  }
  static glm::vec4 ColorOf(const char* material) {
    const auto m = game::CharacterSkins::MaterialNamed(material);
    return m ? m->Color() : glm::vec4(-2.f);
  }
  game::ModelData& Models() { return Asset<game::ModelData>(game::ModelData::ASSET_NAME); }
};

TEST_F(Wardrobe, AnOutfitUnlocksAtItsThresholdAndIsWornAfterARestart) {
  // The second outfit (the first skin in its second colour) needs 10 diamonds.
  Launch(9);
  Tap("WardrobeButton");
  ASSERT_TRUE(Shown("WardrobePanel"));
  EXPECT_TRUE(Shown("Outfit1Worn"));
  EXPECT_FALSE(Shown("Outfit1Lock"));
  EXPECT_TRUE(Shown("Outfit2Lock"));
  Tap("Outfit2");
  EXPECT_TRUE(Shown("Outfit1Worn")) << "a locked outfit is not worn";
  EXPECT_FALSE(Shown("Outfit2Worn"));
  EXPECT_EQ(Asset<game::GameSettings>(game::GameSettings::ASSET_NAME).Skin(), 0);

  Launch(10);
  Tap("WardrobeButton");
  EXPECT_FALSE(Shown("Outfit2Lock"));
  EXPECT_TRUE(Shown("Outfit3Lock"));
  Tap("Outfit2");
  EXPECT_TRUE(Shown("Outfit2Worn"));
  EXPECT_FALSE(Shown("Outfit1Worn"));
  EXPECT_EQ(RunnerColor(), ColorOf("Runner_Coral")) << "worn at once";
  Tap("WardrobeClose");
  EXPECT_FALSE(Shown("WardrobePanel"));
  EXPECT_NE(ReadFile("settings.json").find("\"skin\":1"), std::string::npos);

  Restart();
  EXPECT_EQ(Models().CurrentSkinIndex(), 0);
  EXPECT_EQ(Models().CurrentColorIndex(), 1);
  EXPECT_EQ(RunnerColor(), ColorOf("Runner_Coral"));
  Tap("WardrobeButton");
  EXPECT_TRUE(Shown("Outfit2Worn"));
  // The run starts in it and the wardrobe goes.
  Tap("WardrobeClose");
  StartRun();
  EXPECT_FALSE(Shown("WardrobeButton"));
  EXPECT_EQ(RunnerColor(), ColorOf("Runner_Coral"));
}

TEST_F(Wardrobe, AChosenOutfitTheSaveDoesNotReachIsTakenOff) {
  WriteFile("settings.json", R"({"skin":4})");
  Launch(3);  // far below the fifth outfit's 60
  EXPECT_EQ(Asset<game::GameSettings>(game::GameSettings::ASSET_NAME).Skin(), 0);
  EXPECT_EQ(Models().CurrentSkinIndex(), 0);
  EXPECT_EQ(Models().CurrentColorIndex(), 0);
  EXPECT_EQ(RunnerColor(), ColorOf("Runner_Sky"));
}

}  // namespace
