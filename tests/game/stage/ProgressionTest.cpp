// Building a stage frame by frame, the goal's progress and save, the level
// milestone, and every shipped stage as the scene dump shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/scenes/SceneDump.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "game/data/DiamondTable.h"
#include "game/data/QuizRangeDataTable.h"
#include "game/data/SaveDataManager.h"
#include "game/frame/EventLog.h"
#include "game/stage/BuildingsGenerator.h"
#include "game/stage/GameInit.h"
#include "game/stage/QuizGenerator.h"
#include "game/stage/StageFixture.h"
#include "game/stage/StageGenerator.h"
#include "game/stage/StageManager.h"

namespace {

using json = nlohmann::json;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProgressionTest : public stagetest::StageFixture {
 protected:
  void WriteSave(int32_t stage, int32_t diamonds, int32_t total) {
    std::ofstream(m_Dir + "/savedata.json")
        << json{{"stage_num", stage}, {"diamond_amount", diamonds}, {"total_stage_count", total}}.dump();
  }
  json Save() { return json::parse(ReadFile(m_Dir + "/savedata.json")); }
  int32_t LevelAchievedLines() {
    std::istringstream in(ReadFile(m_Dir + "/services.jsonl"));
    int32_t n = 0;
    for (std::string line; std::getline(in, line);)
      if (line.find("\"level_achieved\"") != std::string::npos) ++n;
    return n;
  }
  void RunThroughGoal() {
    const float z = Game().FindRoot("Goal")->GetTransform().Position().z;
    // Beside the diamond lines, so the diamond total stays as saved.
    MakeRunner({2.4f, 0.f, z - 2.f});
    RunTo({2.4f, 0.f, z + 1.f});
    game::SaveDataManager::Instance()->FinishSaving();  // the file is written in the background
  }
};

TEST_F(ProgressionTest, StageIsBuiltInTheFourthFramePassAndLoadCompletedFollowsTheCorridorByOneFrame) {
  // Frame passes counted from the one in which GameInit registers and starts.
  app::BootGame(Eng());
  m_Booted = true;
  game::QuizGenerator* quiz = nullptr;
  game::StageGenerator* stage = nullptr;
  std::vector<int> gates, tiles;
  for (int frame = 1; frame <= 6; ++frame) {
    Frames(1);
    quiz = game::QuizGenerator::Instance();
    stage = game::StageGenerator::Instance();
    gates.push_back(int(quiz->Gates().size()));
    tiles.push_back(int(stage->Floors().size()));
    if (frame == 3) {
      EXPECT_EQ(m_Loaded.Count("loaded"), 0);
    }
  }
  // Frame 1: loaders and save; 2: tables seen, gates; 3: corridor; 4: loaded.
  EXPECT_EQ(gates[0], 0);
  EXPECT_GT(gates[1], 0);
  EXPECT_EQ(tiles[1], 0);
  EXPECT_GT(tiles[2], 0);
  EXPECT_EQ(m_Loaded.Count("loaded"), 1);
  EXPECT_EQ(game::GameInit::Instance()->CurrentInitState(), game::GameInit::InitState::End);
}

TEST_F(ProgressionTest, ALateTableHoldsEverythingBackUntilTheFrameItArrives) {
  app::BootGame(Eng());
  m_Booted = true;
  Frames(1);
  auto* diamonds = Game().FindRoot("GameInit")->Find<game::DiamondTable>();
  auto data = diamonds->DiamondDatas();
  diamonds->SetIsLoadCompleted(false);
  diamonds->SetDiamondDatas({});
  Frames(5);
  EXPECT_TRUE(game::QuizGenerator::Instance()->Gates().empty());
  EXPECT_EQ(game::GameInit::Instance()->CurrentInitState(), game::GameInit::InitState::LoadDataTable);
  diamonds->SetDiamondDatas(data);
  diamonds->SetIsLoadCompleted(true);
  Frames(1);
  EXPECT_FALSE(game::QuizGenerator::Instance()->Gates().empty()) << "gates in the very frame";
  EXPECT_EQ(m_Loaded.Count("loaded"), 0);
  Frames(2);
  EXPECT_EQ(m_Loaded.Count("loaded"), 1);
}

TEST_F(ProgressionTest, SavedStageBeyondTheTableStartsAtStageOne) {
  WriteSave(99, 4, 7);
  LoadStage();
  EXPECT_EQ(Eng().SharedAssets().Get<game::GameProgressData>("GameProgressData").StageNumber(), 1);
  EXPECT_EQ(Logs().CountContaining("Saved stage 99 is beyond"), 1);
}

// A stage chosen on the command line is played once: a later reload of the game
// scene plays the saved stage.
TEST_F(ProgressionTest, AChosenStageAppliesToTheFirstLoadOnly) {
  WriteSave(6, 0, 5);
  auto& progress = Eng().SharedAssets().Get<game::GameProgressData>("GameProgressData");
  LoadStage(3);
  EXPECT_EQ(progress.StageNumber(), 3);
  LoadStage();
  EXPECT_EQ(progress.StageNumber(), 6) << "the reload plays the saved stage";
}

TEST_F(ProgressionTest, GoalAdvancesWrapsSavesAndReportsTheMilestoneOnce) {
  struct Case {
    int32_t Stage, Total;
    int32_t NextStage, NextTotal, Milestones;
  };
  const Case cases[] = {{1, 0, 2, 1, 0}, {10, 10, 1, 11, 1}, {3, 11, 4, 12, 0}, {7, 9, 8, 10, 0}};
  int32_t milestones = 0;
  for (const Case& c : cases) {
    WriteSave(c.Stage, 5, c.Total);
    LoadStage();
    RunThroughGoal();
    const json saved = Save();
    EXPECT_EQ(saved["stage_num"], c.NextStage) << "from stage " << c.Stage;
    EXPECT_EQ(saved["total_stage_count"], c.NextTotal);
    EXPECT_EQ(saved["diamond_amount"], 5);
    milestones += c.Milestones;
    EXPECT_EQ(LevelAchievedLines(), milestones) << "from total " << c.Total;
  }
}

TEST_F(ProgressionTest, StageTenGoalWritesStageOneTotalElevenAndOneMilestoneThenNoMore) {
  const std::string log = m_Dir + "/events.jsonl";
  std::string error;
  ASSERT_TRUE(game::EventLog::Open(log, error)) << error;
  WriteSave(10, 0, 10);
  LoadStage();
  RunThroughGoal();
  EXPECT_EQ(Save()["stage_num"], 1);
  EXPECT_EQ(Save()["total_stage_count"], 11);
  EXPECT_EQ(LevelAchievedLines(), 1);
  LoadStage();  // stage 1 from the save
  EXPECT_EQ(Eng().SharedAssets().Get<game::GameProgressData>("GameProgressData").StageNumber(), 1);
  RunThroughGoal();
  EXPECT_EQ(Save()["stage_num"], 2);
  EXPECT_EQ(Save()["total_stage_count"], 12);
  EXPECT_EQ(LevelAchievedLines(), 1);
  game::EventLog::Close();

  std::istringstream in(ReadFile(log));
  std::vector<json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  std::vector<json> loads, goals, saves, finished, levels;
  for (const json& l : lines) {
    if (l["event"] == "OnLoadCompleted") loads.push_back(l);
    if (l["event"] == "OnGoal") goals.push_back(l);
    if (l["event"] == "Save") saves.push_back(l);
    if (l["event"] == "SaveFinished") finished.push_back(l);
    if (l["event"] == "LevelAchieved") levels.push_back(l);
  }
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0]["stage"], 10);
  EXPECT_FALSE(loads[0]["gates"].empty());
  EXPECT_TRUE(loads[0]["gates"][0].contains("slot"));
  ASSERT_EQ(goals.size(), 2u);
  EXPECT_EQ(goals[0]["stage"], 10);
  EXPECT_EQ(goals[1]["stage"], 1);
  ASSERT_EQ(saves.size(), 2u);
  EXPECT_EQ(saves[0]["stage_num"], 1);
  EXPECT_EQ(saves[0]["total_stage_count"], 11);
  ASSERT_FALSE(finished.empty());  // when the first stage was left
  EXPECT_EQ(finished[0]["ok"], true);
  EXPECT_GT(finished[0]["frame"].get<int64_t>(), saves[0]["frame"].get<int64_t>());
  EXPECT_LT(finished[0]["frame"].get<int64_t>(), goals[1]["frame"].get<int64_t>());
  EXPECT_EQ(levels.size(), 1u);
}

TEST_F(ProgressionTest, AFailedSaveIsReportedAndTheGameGoesOn) {
  LoadStage(2);
  std::filesystem::create_directories(m_Dir + "/savedata.json/blocked");  // a folder where the file goes
  RunThroughGoal();
  EXPECT_EQ(Logs().CountContaining("Could not save the progress"), 1);
  EXPECT_EQ(Eng().SharedAssets().Get<game::GameProgressData>("GameProgressData").StageNumber(), 3);
}

// Every shipped stage, as the scene dump shows it once the stage is built: the gates
// the range table asks for, in order along a gapless floor that ends at the goal,
// walls as long as the floor, buildings along it and diamonds on it.
TEST_F(ProgressionTest, EveryShippedStageIsAGaplessCorridorWithItsGatesBeforeTheGoal) {
  for (int32_t stage = 1; stage <= 10; ++stage) {
    LoadStage(stage);
    const json dump = json::parse(app::DumpScene(Game()).dump());
    auto root = [&](const std::string& name) -> const json& {
      for (const json& o : dump["objects"])
        if (o["name"] == name) return o;
      throw std::runtime_error("no " + name);
    };
    const auto z = [](const json& o) { return o["position"][2].get<float>(); };
    SCOPED_TRACE("stage " + std::to_string(stage));
    const float start = z(root("FloorStartPoint"));
    const float goal = z(root("Goal"));
    // The floor: tiles edge to edge from the floor start to the goal.
    const json& floors = root("Floors")["children"];
    ASSERT_GE(floors.size(), 2u);
    const float tile = z(floors[1]) - z(floors[0]);
    ASSERT_GT(tile, 0.f);
    EXPECT_FLOAT_EQ(z(floors[0]), start);
    for (size_t i = 1; i < floors.size(); ++i) EXPECT_FLOAT_EQ(z(floors[i]) - z(floors[i - 1]), tile) << "tile " << i;
    EXPECT_FLOAT_EQ(goal, z(floors.back()) + tile) << "the goal ends the floor";
    // The gates: as many as the range table asks, one after another, on the floor
    // and clear of the goal.
    const auto* range = Game().FindRoot("GameInit")->Find<game::QuizRangeDataTable>();
    const json& gates = root("Gates")["children"];
    ASSERT_EQ(int32_t(gates.size()), range->GetQuizRangeData(stage).QuestionCount);
    for (size_t k = 0; k < gates.size(); ++k) {
      EXPECT_GT(z(gates[k]), k == 0 ? start : z(gates[k - 1]));
      EXPECT_LT(z(gates[k]), goal - tile) << "gate " << k << " leaves room before the goal";
    }
    // The side walls reach the goal.
    for (const char* wall : {"RightWall", "LeftWall"}) {
      const json& part = root(wall)["children"][0];
      EXPECT_GE(z(root(wall)) + part["scale"][2].get<float>(), goal - 1e-3f) << wall;
      EXPECT_LE(z(root(wall)), start) << wall;
    }
    // Both rows of buildings line the corridor from behind the start to past the
    // last gate, on the building layer.
    const auto* buildings = Eng().Scenes().FindLive<game::BuildingsGenerator>();
    ASSERT_NE(buildings, nullptr);
    for (const auto* row : {&buildings->RightGeneratedBuildings(), &buildings->LeftGeneratedBuildings()}) {
      ASSERT_FALSE(row->empty());
      EXPECT_LE(row->front()->GetBounds().Min().z, start);
      EXPECT_GT(row->back()->GetBounds().Max().z, z(gates.back()));
      for (const auto& b : *row) EXPECT_EQ(b->Owner().Layer(), engine::Layers::LayerIndex("Building"));
    }
    // Diamond groups stand on the floor, and some stage section has them.
    int32_t groups = 0;
    for (const json& o : dump["objects"]) {
      if (o["name"].get<std::string>().rfind("DiamondGroup", 0) != 0) continue;
      ++groups;
      EXPECT_GE(z(o), start);
      EXPECT_LT(z(o), goal);
    }
    EXPECT_GT(groups, 0);
  }
}

}  // namespace
