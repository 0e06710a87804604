#include <gtest/gtest.h>

#include "FrameFixture.h"
#include "engine/core/Time.h"
#include "game/frame/DebugViewAttribute.h"

using namespace game;
using engine::Key;
using engine::Time;

namespace {
class PauseManagerTest : public testsupport::FrameFixture {
 protected:
  PauseManager& Pause() { return *PauseManager::Instance(); }
  void PressB() {
    PressKey(Key::B);
    Frames(1);
    ClearInput();
  }
};
}  // namespace

TEST_F(PauseManagerTest, KeyBTogglesThePlayerPause) {
  PressB();
  EXPECT_EQ(Time::Scale(), 0.f);
  EXPECT_TRUE(Pause().IsPlayerPause());
  Frames(2);  // held state does not toggle again
  EXPECT_TRUE(Pause().IsPause());
  PressB();
  EXPECT_EQ(Time::Scale(), 1.f);
  EXPECT_FALSE(Pause().IsPause());
}

TEST_F(PauseManagerTest, GlobalPauseBlocksTheKey) {
  Pause().GloablPause();
  PressB();
  EXPECT_FALSE(Pause().IsPlayerPause());
  Pause().GlobalPauseResume();
  EXPECT_EQ(Time::Scale(), 1.f);
  PressB();
  EXPECT_TRUE(Pause().IsPlayerPause());
}

TEST_F(PauseManagerTest, ResumesOnlyWhenNoReasonHolds) {
  Time::SetScale(0.5f);
  Pause().PlayerPause();
  Pause().EffectPause();
  Pause().PlayerPauseResume();
  EXPECT_TRUE(Pause().IsPause());
  EXPECT_EQ(Time::Scale(), 0.f);
  Pause().EffectPauseResume();
  EXPECT_FALSE(Pause().IsPause());
  EXPECT_EQ(Time::Scale(), 1.f);  // exactly 1, not the earlier 0.5
}

TEST_F(PauseManagerTest, FlagsShowInTheDebugView) {
  Pause().PlayerPause();
  bool found = false;
  for (auto& e : DebugViewAttribute::Collect(Eng().Scenes()))
    if (e.Field == "m_IsPlayerPause") {
      found = true;
      EXPECT_EQ(e.Value, "true");
      EXPECT_EQ(e.Object, "Managers");
    }
  EXPECT_TRUE(found);
}

TEST_F(PauseManagerTest, TheMenuPauseIsAReasonOfItsOwnAndTakesTheKeysOnlyWhileOffered) {
  // Offered (a run is going): B and Escape toggle the menu pause, not the player pause.
  Pause().SetMenuPauseOffered(true);
  PressB();
  EXPECT_TRUE(Pause().IsMenuPause());
  EXPECT_FALSE(Pause().IsPlayerPause());
  // The debug panel's player pause holds the game when the menu lets go.
  Pause().PlayerPause();
  PressKey(Key::Escape);
  Frames(1);
  ClearInput();
  EXPECT_FALSE(Pause().IsMenuPause());
  EXPECT_EQ(Time::Scale(), 0.f);
  Pause().PlayerPauseResume();
  EXPECT_EQ(Time::Scale(), 1.f);
  // Withdrawn: B is the player's pause key again, and leaving the game opens nothing.
  Pause().SetMenuPauseOffered(false);
  engine::InputFrame away;
  away.LeftApp = true;
  engine::Input::SetFrame(away);
  Frames(1);
  ClearInput();
  EXPECT_FALSE(Pause().IsPause());
  PressB();
  EXPECT_TRUE(Pause().IsPlayerPause());
  EXPECT_FALSE(Pause().IsMenuPause());
}
