// The records file: what a file on disk gives, which result counts as better,
// and what is kept of a file that could not be taken as it stood.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/resources/ApplicationPaths.h"
#include "game/data/StageRecords.h"
#include "support/TempDir.h"

namespace {

class StageRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::ApplicationPaths::SetPersistentDir(dir.Str()); }
  void TearDown() override { engine::ApplicationPaths::SetPersistentDir(""); }
  testsupport::TempDir dir;
  engine::LogCapture log;
};

TEST_F(StageRecordsTest, AFileGivesEveryUsableRecordAndKeepsTheWholeFileWhenOneIsLeftOut) {
  struct Case {
    const char* Text;
    std::vector<int32_t> Stages;  // those taken
    bool Rejected;
  };
  const Case cases[] = {
      {R"({"1":{"stars":3,"right":3,"gates":3,"diamonds":4},"10":{"stars":1,"right":0,"gates":6,"diamonds":0}})",
       {1, 10},
       false},
      {R"({"2":{"stars":4,"right":3,"gates":3,"diamonds":4}})", {}, true},  // too many stars
      {R"({"2":{"stars":2,"right":4,"gates":3,"diamonds":4}})", {}, true},  // more right than gates
      {R"({"x":{"stars":2,"right":1,"gates":3,"diamonds":4},"3":{"stars":1,"right":0,"gates":3,"diamonds":0}})",
       {3},
       true},
      {R"({"0":{"stars":2,"right":1,"gates":3,"diamonds":4}})", {}, true},  // no stage 0
      {R"({"4":{"stars":2,"right":1,"gates":3}})", {}, true},               // a key missing
      {R"({"4":{"stars":2.5,"right":1,"gates":3,"diamonds":1}})", {}, true},
      {"[]", {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    std::filesystem::remove(dir.Path() / "records.json.rejected");
    dir.Write("records.json", c.Text);
    game::StageRecords records;
    records.Load();
    for (int32_t stage = 0; stage <= 10; ++stage)
      EXPECT_EQ(records.Best(stage).has_value(), std::find(c.Stages.begin(), c.Stages.end(), stage) != c.Stages.end())
          << "stage " << stage;
    EXPECT_EQ(std::filesystem::exists(dir.Path() / "records.json.rejected"), c.Rejected);
  }
}

TEST_F(StageRecordsTest, OnlyABetterResultReplacesTheBestAndIsWritten) {
  game::StageRecords records;
  records.Load();
  EXPECT_TRUE(records.Offer(2, {2, 2, 3, 5}));
  struct Case {
    game::StageResult Result;
    bool Better;
  };
  const Case cases[] = {
      {{1, 3, 3, 99}, false},  // fewer stars whatever else
      {{2, 2, 3, 5}, false},   // the same is not better
      {{2, 2, 3, 6}, true},    // more diamonds at the same stars and gates
      {{2, 3, 3, 0}, true},    // more gates right first time
      {{3, 0, 3, 0}, true},    // more stars
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Result.Stars * 100 + c.Result.Right * 10 + c.Result.Diamonds);
    const game::StageResult before = *records.Best(2);
    EXPECT_EQ(records.Offer(2, c.Result), c.Better);
    EXPECT_EQ(*records.Best(2), c.Better ? c.Result : before);
  }
  ASSERT_TRUE(records.FinishWriting());
  EXPECT_EQ(dir.Read("records.json"), R"({"2":{"stars":3,"right":0,"gates":3,"diamonds":0}})");
}

}  // namespace
