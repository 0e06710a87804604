// The corridor's width as authored in the stage layout: the floor tiles, the side
// walls, the gates' posts and every gate's panels all follow it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "game/stage/Floor.h"
#include "game/stage/QuizGenerator.h"
#include "game/stage/StageFixture.h"
#include "game/stage/StageGenerator.h"
#include "game/walls/CorrectWall.h"
#include "game/walls/InCorrectWall.h"
#include "support/TempDir.h"

namespace {

constexpr float WIDTH = 9.f;  // the shipped layout has 6

class StageGeneratorWidthTest : public stagetest::StageFixture {
 protected:
  void SetUp() override {
    // The shipped layout with another width, found ahead of the shipped content.
    std::ifstream in(std::string(QR_CONTENT_DIR) + "/Tuning/StageLayout.json");
    nlohmann::json layout = nlohmann::json::parse(in);
    layout["m_FloorsWidth"] = WIDTH;
    m_Content.Write("Tuning/StageLayout.json", layout.dump());
    std::vector<std::string> roots{m_Content.Str()};
    for (const std::string& r : engine::Resources::Roots()) roots.push_back(r);
    engine::Resources::SetRoots(roots);
    StageFixture::SetUp();
  }
  void TearDown() override {
    StageFixture::TearDown();
    engine::Resources::ResetRoots();
  }
  testsupport::TempDir m_Content;
};

TEST_F(StageGeneratorWidthTest, TilesWallsPostsAndPanelsFollowTheAuthoredWidth) {
  LoadStage(3);
  game::StageGenerator& stage = *game::StageGenerator::Instance();
  EXPECT_EQ(stage.FloorsWidth(), WIDTH);
  ASSERT_FALSE(stage.Floors().empty());
  for (const auto& floor : stage.Floors()) EXPECT_FLOAT_EQ(floor->ScaleTransform()->LocalScale().x, WIDTH);
  EXPECT_FLOAT_EQ(Game().FindRoot("RightWall")->GetTransform().Position().x, WIDTH / 2);
  EXPECT_FLOAT_EQ(Game().FindRoot("LeftWall")->GetTransform().Position().x, -WIDTH / 2);

  const auto& gates = game::QuizGenerator::Instance()->Gates();
  ASSERT_FALSE(gates.empty());
  for (game::Quiz* gate : gates) {
    // The panels share the width out: side by side, edge to edge, from wall to wall.
    std::vector<std::pair<float, float>> spans;  // (centre x, width)
    std::vector<game::CorrectWall*> corrects;
    std::vector<game::InCorrectWall*> wrongs;
    gate->Owner().FindAllInTree(corrects, true);
    gate->Owner().FindAllInTree(wrongs, true);
    for (game::CorrectWall* c : corrects)
      spans.push_back({c->GetTransform().Position().x, c->CorrectWallCollider()->Size().x});
    for (game::InCorrectWall* w : wrongs)
      spans.push_back({w->GetTransform().Position().x, w->WallTransform()->LocalScale().x});
    ASSERT_GE(spans.size(), 2u);
    std::sort(spans.begin(), spans.end());
    float edge = -WIDTH / 2;
    for (const auto& [x, w] : spans) {
      EXPECT_NEAR(x - w / 2, edge, 1e-4f) << "a panel's left edge meets its neighbour's right one";
      edge = x + w / 2;
    }
    EXPECT_NEAR(edge, WIDTH / 2, 1e-4f);
    // The posts stand just outside the corridor.
    for (const auto& post : gate->DivideWalls())
      EXPECT_GE(std::fabs(post->GetTransform().Position().x), WIDTH / 2) << post->Name();
  }
}

}  // namespace
