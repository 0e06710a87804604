// The runner's rig table: the optional camera and knock-back keys take their
// defaults when absent and are refused, naming the key, out of their bounds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/resources/ContentReader.h"
#include "game/player/PlayerRig.h"
#include "support/ContentOf.h"

namespace {

// Parses altered copies of the shipped rig content, so every case differs from a valid table only
// in the keys it touches. Shipped reads the resource afresh on each call, and its result can be
// edited freely. Keys are erased to see the defaults and overwritten one at a time to see
// refusals. Each bad value is parsed twice, once collecting problems and once expecting a throw.
nlohmann::json Shipped() {
  const auto file = engine::ContentFile::FromResource("Tuning/PlayerRig");
  return *file.Json();
}

TEST(PlayerRig, OptionalKeysDefaultWhenAbsentAndAreRefusedOutOfBounds) {
  nlohmann::json bare = Shipped();
  for (const char* key : {"m_KnockBackBrake", "m_StandUpRunTime"}) bare.erase(key);
  for (const char* key : {"m_LeastWidthFieldOfView", "m_SideFollow", "m_SideFollowTime"})
    bare["m_FollowCamera"].erase(key);
  const game::PlayerRig rig = game::PlayerRig::Parse(testsupport::ContentOf(bare).Root());
  // Zero and one here are the values taken for missing keys. For the other two erased keys the
  // test asks only that parsing succeeds without them.
  EXPECT_EQ(rig.StandUpRunTime, 0.f);
  EXPECT_EQ(rig.FollowCamera.SideFollow, 1.f);
  EXPECT_EQ(rig.FollowCamera.LeastWidthFieldOfView, 0.f);

  struct Case {
    const char* Camera;  // null: a top-level key
    const char* Key;
    nlohmann::json Value;
  };
  // One bad value per row, some below a bound, some above, and one of the wrong type. A null
  // Camera puts the key at the top level, otherwise it goes inside that named object.
  const Case cases[] = {
      {nullptr, "m_KnockBackBrake", -1.0},
      {nullptr, "m_KnockBackBrake", 1000.0},
      {nullptr, "m_StandUpRunTime", 60.0},
      {nullptr, "m_StandUpRunTime", "soon"},
      {"m_FollowCamera", "m_SideFollow", 1.5},
      {"m_FollowCamera", "m_SideFollow", -0.1},
      {"m_FollowCamera", "m_SideFollowTime", -1},
      {"m_FollowCamera", "m_LeastWidthFieldOfView", 180.0},
      {nullptr, "m_BodyMass", 2147483647},
      {nullptr, "m_GoalDanceRotateSpeed", 0},
      {"m_FollowCamera", "m_HitShakeAmplitude", 5.0},
      {"m_FollowCamera", "m_HitShakeFrequency", 0.0},
      {nullptr, "m_CorrectEffectOffset", {0.0, 0.0, 1000.0}},
  };
  for (const Case& c : cases) {
    nlohmann::json j = Shipped();
    (c.Camera ? j[c.Camera] : j)[c.Key] = c.Value;
    // CollectAll records problems instead of throwing, so the count can show that one bad value
    // gives exactly one problem and does not set off others.
    const auto collected = testsupport::ContentOf(j, "PlayerRig.json", engine::ContentMode::CollectAll);
    game::PlayerRig::Parse(collected.Root());
    ASSERT_EQ(collected.Problems().size(), 1u) << c.Key << " = " << c.Value.dump();
    EXPECT_NE(collected.Problems()[0].Key().find(c.Key), std::string::npos) << collected.Problems()[0].what();
    EXPECT_THROW(game::PlayerRig::Parse(testsupport::ContentOf(j).Root()), engine::ContentError) << c.Key;
  }
  // The unchanged table must give no problems, or the single problem counted in each case could
  // have come from the shipped content.
  const auto shipped = testsupport::ContentOf(Shipped(), "PlayerRig.json", engine::ContentMode::CollectAll);
  game::PlayerRig::Parse(shipped.Root());
  EXPECT_TRUE(shipped.Problems().empty());
}

}  // namespace
