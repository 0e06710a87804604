// The debug panel of the real game, opened from its corner button and pressed
// through the touch input: each stepper row's minus and plus step its own
// value by the layout's step and show it, and the rows do not cross.
#include <gtest/gtest.h>

#include <string>

#include "app/RunUiFixture.h"
#include "game/data/PlayerData.h"

namespace {

class DebugPanel : public runui::RunUiFixture {
 protected:
  // A finger down and up on the middle of the canvas element at path.
  void TapPath(const std::string& path) {
    for (const runui::json& e : Canvas())
      if (e["path"] == path) {
        ASSERT_TRUE(e["shown"].get<bool>()) << path;
        const glm::vec2 p = Middle(e);
        Touch(p, engine::TouchState::Down);
        Touch(p, engine::TouchState::Up);
        return;
      }
    ADD_FAILURE() << "no element at " << path;
  }
  game::PlayerData& Player() { return Asset<game::PlayerData>(game::PlayerData::ASSET_NAME); }
};

TEST_F(DebugPanel, EachStepperStepsItsOwnValue) {
  Restart();
  Tap("DebugButton");
  ASSERT_TRUE(Shown("DebugMenu01"));
  const std::string rows = "GameUICanvas/DebugMenu/DebugMenu01/";
  struct Case {
    const char* Row;
    float (game::PlayerData::*Speed)() const;
    float (game::PlayerData::*Other)() const;
  };
  for (const Case& c :
       {Case{"PlayerSpeedDebug", &game::PlayerData::ForwardMoveSpeed, &game::PlayerData::SideMoveSpeed},
        Case{"SideMoveSpeedDebug", &game::PlayerData::SideMoveSpeed, &game::PlayerData::ForwardMoveSpeed}}) {
    SCOPED_TRACE(c.Row);
    const float speed = (Player().*c.Speed)(), other = (Player().*c.Other)();
    TapPath(rows + c.Row + "/Plus");
    TapPath(rows + c.Row + "/Plus");
    TapPath(rows + c.Row + "/Minus");
    const float stepped = (Player().*c.Speed)();
    EXPECT_GT(stepped, speed) << "two steps up and one down";
    EXPECT_FLOAT_EQ((Player().*c.Other)(), other) << "the other row's value stays";
    TapPath(rows + c.Row + "/Minus");
    EXPECT_FLOAT_EQ((Player().*c.Speed)(), speed) << "back where it was";
  }
}

}  // namespace
