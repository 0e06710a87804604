// A game scene that lacks an object the stage is built from: each missing
// object is reported once as an error naming it, the rest of the stage is
// built, the load completes and the game keeps running frame after frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/data/QuizRangeDataTable.h"
#include "game/data/SaveDataManager.h"
#include "game/stage/QuizGenerator.h"
#include "game/stage/StageFixture.h"
#include "game/stage/StageGenerator.h"
#include "game/stage/StageManager.h"

namespace {

class MissingObjectsTest : public stagetest::StageFixture {
 public:
  // Builds the game scene, takes something away before its first frame, and
  // steps until the stage has loaded.
  void BuildWithout(const std::function<void(engine::Scene&)>& takeAway) { LoadStage(0, takeAway); }
  void DestroyRoot(engine::Scene& scene, const char* name) {
    engine::SceneObject* object = scene.FindRoot(name);
    ASSERT_NE(object, nullptr) << name;
    Eng().DestroyNow({object});
  }
  template <class T>
  T& On(engine::Scene& scene, const char* root) {
    engine::SceneObject* object = scene.FindRoot(root);
    EXPECT_NE(object, nullptr) << root;
    return *object->Find<T>();
  }
};

TEST_F(MissingObjectsTest, EachMissingObjectIsNamedOnceAndTheStageStillLoads) {
  struct Case {
    const char* missing;
    std::function<void(MissingObjectsTest&, engine::Scene&)> takeAway;
    std::vector<std::string> reported;  // parts of "Missing object in ..." lines, each once
  };
  using T = MissingObjectsTest;
  const std::vector<Case> cases = {
      {"the quiz generator",
       [](T& t, engine::Scene& s) { t.DestroyRoot(s, "QuizGenerator"); },
       {"::GameInit): no QuizGenerator in the scene; the stage has no gates",
        "::StageGenerator): no QuizGenerator; the stage has no corridor"}},
      {"the stage generator",
       [](T& t, engine::Scene& s) { t.DestroyRoot(s, "StageGenerator"); },
       {"::GameInit): no StageGenerator in the scene"}},
      {"the buildings generator",
       [](T& t, engine::Scene& s) { t.DestroyRoot(s, "Buildings"); },
       {"::GameInit): no BuildingsGenerator in the scene"}},
      {"the gates' start point",
       [](T& t, engine::Scene& s) { t.On<game::QuizGenerator>(s, "QuizGenerator").SetGenerateStartPoint(nullptr); },
       {"::QuizGenerator): no generate start point; the stage has no gates"}},
      {"the gate template",
       [](T& t, engine::Scene& s) { t.On<game::QuizGenerator>(s, "QuizGenerator").SetQuizObjectTemplate(nullptr); },
       {"::QuizGenerator): no quiz gate template"}},
      {"the floor tile template",
       [](T& t, engine::Scene& s) { t.On<game::StageGenerator>(s, "StageGenerator").SetFloorTemplate(nullptr); },
       {"::StageGenerator): no floor tile template; the stage has no corridor"}},
      {"the floor start point",
       [](T& t, engine::Scene& s) {
         t.On<game::StageGenerator>(s, "StageGenerator").SetFloorGenerateStartTransform(nullptr);
       },
       {"::StageGenerator): no floor start point"}},
      {"the quiz range table",
       [](T& t, engine::Scene& s) { engine::Destroy(t.On<game::QuizRangeDataTable>(s, "GameInit")); },
       {"::GameInit): no QuizRangeDataTable on its object", "::QuizGenerator): no QuizRangeDataTable in the scene"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    Logs().Clear();
    BuildWithout([&](engine::Scene& s) { c.takeAway(*this, s); });
    Frames(30);  // and the game goes on, without telling it again
    for (const std::string& line : c.reported) EXPECT_EQ(Logs().CountContaining(line), 1) << line;
    EXPECT_EQ(Logs().CountContaining("Missing object in"), int32_t(c.reported.size()));
    EXPECT_EQ(Logs().CountContaining("Exception in"), 0);
  }
  // The scene as shipped, after all that: nothing is missing.
  Logs().Clear();
  BuildWithout([](engine::Scene&) {});
  EXPECT_EQ(Logs().CountContaining("Missing object in"), 0);
}

TEST_F(MissingObjectsTest, AGoalWithoutTheProgressIsNamedAndSavesNothing) {
  BuildWithout([this](engine::Scene& s) { On<game::StageManager>(s, "StageManager").SetGameProgressData(nullptr); });
  const float z = Game().FindRoot("Goal")->GetTransform().Position().z;
  MakeRunner({2.4f, 0.f, z - 2.f});
  RunTo({2.4f, 0.f, z + 1.f});
  Frames(5);
  EXPECT_EQ(Logs().CountContaining("::StageManager): no GameProgressData; the goal moves no progress on"), 1);
  EXPECT_FALSE(std::filesystem::exists(m_Dir + "/savedata.json"));
}

}  // namespace
