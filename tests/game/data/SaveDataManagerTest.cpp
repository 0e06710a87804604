#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ApplicationPaths.h"
#include "game/data/SaveDataManager.h"
#include "support/EngineFixture.h"
#include "tests/game/data/DataTestSupport.h"

using namespace game;

namespace {
class SaveDataManagerTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::ApplicationPaths::SetPersistentDir(dir.Str());
    progress = &Eng().SharedAssets().Add<GameProgressData>(GameProgressData::ASSET_NAME);
    manager = &EmptyScene().CreateObject("Save").Add<SaveDataManager>();
    manager->SetGameProgressData(progress);
  }
  void TearDown() override {
    EngineFixture::TearDown();
    engine::ApplicationPaths::SetPersistentDir("");
  }
  void ExpectProgress(int stage, int diamonds, int total) {
    EXPECT_EQ(progress->StageNumber(), stage);
    EXPECT_EQ(progress->DiamondAmount(), diamonds);
    EXPECT_EQ(progress->TotalStageCount(), total);
  }

  datatest::TempDir dir;
  GameProgressData* progress = nullptr;
  SaveDataManager* manager = nullptr;
};
}  // namespace

TEST_F(SaveDataManagerTest, UnreadableFilesGiveTheFreshRecordAndAreLeftAlone) {
  const std::pair<const char*, const char*> cases[] = {{"no file", nullptr},
                                                       {"not json", "{stage_num:3"},
                                                       {"not an object", "[1,2,3]"},
                                                       {"wrong type", R"({"stage_num":"3"})"},
                                                       {"empty", ""}};
  for (const auto& [label, text] : cases) {
    std::filesystem::remove(dir.Path() / "savedata.json");
    if (text) dir.Write("savedata.json", text);
    progress->SetStageNumber(7);
    manager->SetIsSaveDataLoadComplete(false);
    manager->LoadSaveData();
    EXPECT_TRUE(manager->IsSaveDataLoadComplete()) << label;
    ExpectProgress(1, 0, 1);
    if (text) {
      EXPECT_EQ(dir.Read("savedata.json"), text) << label;
    }
  }
}

TEST_F(SaveDataManagerTest, SaveWritesTheCompactRecordAndReplacesALongerFile) {
  dir.Write("savedata.json",
            std::string(300, ' ') + R"({"stage_num":9,"diamond_amount":999999,"total_stage_count":99})");
  progress->SetStageNumber(3);
  progress->SetDiamondAmount(5);
  progress->SetTotalStageCount(3);
  EXPECT_TRUE(manager->SaveCurrentProgress());
  EXPECT_EQ(dir.Read("savedata.json"), R"({"stage_num":3,"diamond_amount":5,"total_stage_count":3})");
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "savedata.json.tmp"));

  progress->SetStageNumber(1);
  manager->LoadSaveData();
  ExpectProgress(3, 5, 3);
}

TEST_F(SaveDataManagerTest, OutOfRangeValuesAndMissingKeysAreMended) {
  dir.Write("savedata.json", R"({"stage_num":-2,"diamond_amount":-5})");
  manager->LoadSaveData();
  ExpectProgress(1, 0, 1);  // total_stage_count missing: fresh value
  EXPECT_EQ(Logs().CountLevel(engine::LogLevel::Warning), 2);

  dir.Write("savedata.json", R"({"stage_num":12,"diamond_amount":4,"total_stage_count":-1})");
  manager->LoadSaveData();
  ExpectProgress(12, 4, 0);
  manager->CheckStageNumber(10);  // once the range table is known
  ExpectProgress(1, 4, 0);
  EXPECT_EQ(Logs().CountContaining("Saved stage 12 is beyond the 10 stages"), 1);
  manager->CheckStageNumber(10);
  EXPECT_EQ(Logs().CountContaining("Saved stage"), 1);
}

TEST_F(SaveDataManagerTest, AFailedWriteIsLoggedAndKeepsTheOldFile) {
  dir.Write("savedata.json", R"({"stage_num":2,"diamond_amount":1,"total_stage_count":2})");
  // The temporary file's name is taken by a folder: the write cannot start.
  std::filesystem::create_directories(dir.Path() / "savedata.json.tmp" / "x");
  progress->SetStageNumber(5);
  EXPECT_FALSE(manager->SaveCurrentProgress());
  EXPECT_EQ(Logs().CountContaining("Could not save the progress to \"" + dir.Str() + "/savedata.json\""), 1);
  EXPECT_EQ(dir.Read("savedata.json"), R"({"stage_num":2,"diamond_amount":1,"total_stage_count":2})");
}

TEST_F(SaveDataManagerTest, LockTestAndDeleteTouchOnlyWhatTheyName) {
  EXPECT_TRUE(manager->IsSaveFileLocked());  // missing counts as locked
  dir.Write("savedata.json", "{}");
  EXPECT_FALSE(manager->IsSaveFileLocked());
  const int fd = ::open((dir.Path() / "savedata.json").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_TRUE(manager->IsSaveFileLocked());
  ::close(fd);

  datatest::TempDir appData;
  const std::string oldData = engine::ApplicationPaths::ContentDir();
  engine::ApplicationPaths::SetContentDir(appData.Str());
  manager->DeleteSaveData();  // no Resources folder: nothing happens
  appData.Write("Resources/savedata.json", "{}");
  manager->DeleteSaveData();
  EXPECT_FALSE(std::filesystem::exists(appData.Path() / "Resources/savedata.json"));
  EXPECT_TRUE(std::filesystem::exists(dir.Path() / "savedata.json"));
  engine::ApplicationPaths::SetContentDir(oldData);
}
