// The runner's rig table: the optional camera and knock-back keys take their
// defaults when absent and are refused, naming the key, out of their bounds.
#include <gtest/gtest.h>

#include "game/data/TuningLoader.h"
#include "game/player/PlayerRig.h"

namespace {

nlohmann::json Shipped() { return game::TuningLoader::ReadTable(game::PlayerRig::TABLE); }

TEST(PlayerRig, OptionalKeysDefaultWhenAbsentAndAreRefusedOutOfBounds) {
  nlohmann::json bare = Shipped();
  for (const char* key : {"m_KnockBackBrake", "m_StandUpRunTime"}) bare.erase(key);
  for (const char* key : {"m_LeastWidthFieldOfView", "m_SideFollow", "m_SideFollowTime"})
    bare["m_FollowCamera"].erase(key);
  const game::PlayerRig rig = game::PlayerRig::Parse(bare);
  EXPECT_EQ(rig.StandUpRunTime, 0.f);
  EXPECT_EQ(rig.FollowCamera.SideFollow, 1.f);
  EXPECT_EQ(rig.FollowCamera.LeastWidthFieldOfView, 0.f);

  struct Case {
    const char* Camera;  // null: a top-level key
    const char* Key;
    nlohmann::json Value;
  };
  const Case cases[] = {
      {nullptr, "m_KnockBackBrake", -1.0},
      {nullptr, "m_KnockBackBrake", 1000.0},
      {nullptr, "m_StandUpRunTime", 60.0},
      {nullptr, "m_StandUpRunTime", "soon"},
      {"m_FollowCamera", "m_SideFollow", 1.5},
      {"m_FollowCamera", "m_SideFollow", -0.1},
      {"m_FollowCamera", "m_SideFollowTime", -1},
      {"m_FollowCamera", "m_LeastWidthFieldOfView", 180.0},
      {"m_FollowCamera", "m_HitShake", {5.0, 0.3, 10.0}},
      {"m_FollowCamera", "m_HitShake", {0.2, 0.3}},
  };
  for (const Case& c : cases) {
    nlohmann::json j = Shipped();
    (c.Camera ? j[c.Camera] : j)[c.Key] = c.Value;
    const auto problems = game::PlayerRig::Check(j);
    ASSERT_EQ(problems.size(), 1u) << c.Key << " = " << c.Value.dump();
    EXPECT_NE(problems[0].find(c.Key), std::string::npos) << problems[0];
    EXPECT_THROW(game::PlayerRig::Parse(j), std::runtime_error) << c.Key;
  }
  EXPECT_TRUE(game::PlayerRig::Check(Shipped()).empty());
}

}  // namespace
