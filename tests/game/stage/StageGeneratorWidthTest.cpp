#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/stage/StageGenerator.h"
#include "support/EngineFixture.h"

class StageGeneratorWidthTest : public testsupport::EngineFixture {};

TEST_F(StageGeneratorWidthTest, WidthIsSixUnlessAuthoredAndReachableThroughInstance) {
  EXPECT_EQ(game::StageGenerator().FloorsWidth(), 6.f);
  auto& scene = EmptyScene();
  // Authored on the template before the object wakes, as a scene would hold it.
  game::StageGenerator authored;
  authored.SetFloorsWidth(9.f);
  scene.CreateObject("Stage").AddCopy(authored);
  ASSERT_NE(game::StageGenerator::Instance(), nullptr);
  EXPECT_EQ(game::StageGenerator::Instance()->FloorsWidth(), 9.f);
}
