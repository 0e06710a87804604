// The debug view on a built stage: every field the game marks for it is listed,
// with the live value (references by the name of the object they point at).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "game/frame/DebugViewAttribute.h"
#include "game/stage/GameInit.h"
#include "game/stage/StageFixture.h"
#include "game/stage/StageGenerator.h"

namespace {

// Checks that the debug view of a built stage lists the marked fields and shows live values. One
// collection pass over the loaded scenes and the shared assets is folded into a map from component
// and field to the values seen. The test first looks for the expected pairs in that map, then
// compares some of the values with the running singletons.
class DebugViewTest : public stagetest::StageFixture {};

TEST_F(DebugViewTest, ListsEveryMarkedFieldOfTheBuiltStageWithItsValue) {
  LoadStage(2);
  // Several objects can carry the same component, so a key holds a set; equal values from
  // different objects collapse into one entry.
  std::map<std::pair<std::string, std::string>, std::set<std::string>> values;
  for (const auto& e : game::DebugViewAttribute::Collect(Eng().Scenes(), &Eng().SharedAssets()))
    values[{e.Component.substr(e.Component.rfind(':') + 1), e.Field}].insert(e.Value);  // without "game::"
  const std::pair<const char*, const char*> marked[] = {
      {"Cameras", "m_Main"},
      {"Cameras", "m_CurrentCameraIndex"},
      {"PlayerCamera", "m_PlayerToCameraDifference"},
      {"PlayerCamera", "m_CameraState"},
      {"PlayerBirdViewCamera", "m_CameraState"},
      {"Player", "m_CurrentForwardMoveSpeed"},
      {"Player", "m_CurrentVelocity"},
      {"Player", "m_CurrentDirection"},
      {"Player", "m_CurrentTouchPositionDelta"},
      {"Player", "m_IsPlayable"},
      {"Player", "m_AccelerationRate"},
      {"Player", "m_CurrentMoveSpeed"},
      {"CorrectWall", "m_Quiz"},
      {"InCorrectWall", "m_Quiz"},
      {"InCorrectWall", "m_IsCollide"},
      {"GameInit", "m_InitState"},
      {"StageData", "m_CurrentStageNumber"},
      {"StageGenerator", "m_TotalStageLength"},
      {"ButtonController", "m_TouchCount"},
      {"ButtonManager", "m_ActiveButton"},
      {"PauseManager", "m_IsPlayerPause"},
      {"BreakableSurface", "m_Generation"},
      {"BreakableSurface", "m_CurrentLifeTime"},
  };
  for (const auto& [component, field] : marked)
    EXPECT_TRUE(values.count({component, field})) << component << "." << field << " is not in the debug view";

  // Live values: the built stage's length and load state, every wall's gate.
  const auto of = [&](const char* component, const char* field) { return values[{component, field}]; };
  const auto length = of("StageGenerator", "m_TotalStageLength");
  // Has to stop the test on failure, since the next lines dereference begin(). It also shows that
  // a single length was reported.
  ASSERT_EQ(length.size(), 1u);
  EXPECT_FLOAT_EQ(std::stof(*length.begin()), game::StageGenerator::Instance()->TotalStageLength());
  EXPECT_GT(std::stof(*length.begin()), 0.f);
  // The view prints the enum as its number, so the expected text is built from the same cast.
  const std::string state = std::to_string(int32_t(game::GameInit::Instance()->CurrentInitState()));
  EXPECT_EQ(of("GameInit", "m_InitState"), std::set<std::string>{state});
  for (const char* wall : {"CorrectWall", "InCorrectWall"}) {
    // "None" is how the view writes a reference that points at nothing, so one wall without its
    // gate is enough to fail.
    EXPECT_EQ(of(wall, "m_Quiz").count("None"), 0u) << "every " << wall << " names its gate";
  }
  const std::set<std::string> none{"None"};
  EXPECT_EQ(of("ButtonManager", "m_ActiveButton"), none) << "nothing is pressed";
}

}  // namespace
