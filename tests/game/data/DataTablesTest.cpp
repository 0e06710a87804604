/*
 * Loads four JSON tables through their scene components and checks the look-ups, the appended
 * colour lists and the failure lines in the log. A loader test writes or damages files in a
 * scratch content folder first, then adds the loaders to a scene object and steps frames until
 * they finish or log a failure, since the requests end on worker threads. Two further tests hand
 * text straight to DataTableParser::Parse and need neither files nor frames. Where log lines are
 * counted over several rounds, the captured log is cleared before each round.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>

#include <sys/stat.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "game/data/BackGroundColorDataTable.h"
#include "game/data/DataTableParser.h"
#include "game/data/DiamondTable.h"
#include "game/data/QuizQuestionsDataTable.h"
#include "game/data/QuizRangeDataTable.h"
#include "support/EngineFixture.h"
#include "tests/game/data/DataTestSupport.h"

using namespace game;

namespace {

// The StageName values 7 and 1 disagree with the positions 1 and 2, so a look-up by name would
// give a different record. The text "QuestionCount":2 occurs once, in the second record, and
// several tests find and replace it there.
const char* RANGES = R"({"QuizRangeDataList":[
  {"StageName":7,"GenreWeightList":[1,2],"QuestionCount":1,"SectionDatas":[{"Difficult":1,"RangeStart":0,"RangeEnd":0}]},
  {"StageName":1,"GenreWeightList":[3],"QuestionCount":2,"SectionDatas":[{"Difficult":0,"RangeStart":5,"RangeEnd":7},
                                                                      {"Difficult":2,"RangeStart":0,"RangeEnd":0}]}]})";

// The genre argument only fills the record's own Genre field; where the question is found is
// decided by the list it is pasted into, as with Q(8, 9) under genre 1.
std::string Q(int id, int genre) {
  return R"({"ID":)" + std::to_string(id) + R"(,"Genre":)" + std::to_string(genre) +
         R"(,"Difficult":0,"Question":"q","AnswerCount":2,"CorrectAnswer":"c","InCorrectAnswers":["w"]})";
}
// Genre 1 holds a question whose own Genre says 9; IDs 6 appear in genres 0 and 1.
const std::string QUESTIONS = R"({"QuizQuestionClassifiedDatas":{"QuizQuestionGenreDatas":[
  {"QuizQuestionDifficultDatas":[{"QuizQuestionsDataList":[)" +
                              Q(5, 0) + "," + Q(6, 0) + R"(]},
                                 {"QuizQuestionsDataList":[)" +
                              Q(7, 0) + R"(]}]},
  {"QuizQuestionDifficultDatas":[{"QuizQuestionsDataList":[)" +
                              Q(8, 9) + R"(]},
                                 {"QuizQuestionsDataList":[)" +
                              Q(6, 1) + "," + Q(4, 1) + R"(]}]}]}})";

const char* COLORS = R"({"BackGroundColorDataList":[
  {"ID":1,"Color":"#FF0000","BuildingColor":"white","FogColor":"#00F"},
  {"ID":2,"Color":"no colour","BuildingColor":"#00FF00","FogColor":"black"},
  {"ID":3,"Color":"blue","BuildingColor":"red","FogColor":"red"}]})";

const char* DIAMONDS = R"({"DiamondDataList":[{"StageNumber":9,"DiamondAmountList":[1,2]},
                                             {"StageNumber":1,"DiamondAmountList":[3,0,5]}]})";

// The four loader pointers are null until Loaders() runs and belong to the scene object, so
// AllLoaded() and FramesUntilLoaded() may only be called after it.
class DataTablesTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::Resources::SetRoots({content.Str()});
  }
  void TearDown() override {
    EngineFixture::TearDown();
    engine::Resources::ResetRoots();
  }
  void WriteAll() {
    content.Write("DataTable/QuizRangeTable.json", RANGES);
    content.Write("DataTable/QuizQuestionsTable.json", QUESTIONS);
    content.Write("DataTable/BackGroundColorTable.json", COLORS);
    content.Write("DataTable/DiamondTable.json", DIAMONDS);
  }
  engine::SceneObject& Loaders() {
    auto& go = EmptyScene().CreateObject("GameInit");
    ranges = &go.Add<QuizRangeDataTable>();
    questions = &go.Add<QuizQuestionsDataTable>();
    colors = &go.Add<BackGroundColorDataTable>();
    diamonds = &go.Add<DiamondTable>();
    return go;
  }
  bool AllLoaded() const {
    return ranges->IsLoadCompleted() && questions->IsLoadCompleted() && colors->IsLoadCompleted() &&
           diamonds->IsLoadCompleted();
  }
  // Until count load failures are logged (each loader logs its own once its worker is done).
  void FramesUntilFailures(int count, int maxFrames = 1000) {
    // The text ".json: " stands between the resource name and the reason in a failure line. The
    // limit of 1000 rounds, each with 2 ms of sleep, ends the wait when a failure never comes, and
    // the caller's own count then reports it.
    for (int i = 0; i < maxFrames && Logs().CountContaining(".json: ") < count; ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Frames(2);
  }
  // The requests finish on worker threads; give them real time between frames.
  void FramesUntilLoaded(int maxFrames = 500) {
    for (int i = 0; i < maxFrames && !AllLoaded(); ++i) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  datatest::TempDir content;
  QuizRangeDataTable* ranges = nullptr;
  QuizQuestionsDataTable* questions = nullptr;
  BackGroundColorDataTable* colors = nullptr;
  DiamondTable* diamonds = nullptr;
};

std::vector<int> Ids(const std::vector<QuizQuestionData>& list) {
  std::vector<int> ids;
  for (const auto& q : list) ids.push_back(q.ID);
  return ids;
}

}  // namespace

TEST_F(DataTablesTest, LoadersCompleteAfterFramesAndLookUpsGoByPosition) {
  WriteAll();
  Loaders();
  EXPECT_FALSE(ranges->IsLoadCompleted());
  FramesUntilLoaded();
  ASSERT_TRUE(AllLoaded());

  // Position counts, not StageName.
  EXPECT_EQ(ranges->GetQuizRangeData(1).StageName, 7);
  // Positions start at 1: 2 means QuizRangeDataList[1], whose StageName is 1. Both 0 and 3 fall
  // outside the two records and throw instead of being held to the nearest one.
  EXPECT_EQ(ranges->GetQuizRangeData(2).StageName, 1);
  EXPECT_EQ(ranges->GetQuizRangeData(2).SectionDatas[0].RangeEnd, 7);
  EXPECT_THROW(ranges->GetQuizRangeData(0), std::out_of_range);
  EXPECT_THROW(ranges->GetQuizRangeData(3), std::out_of_range);

  // Genre 1's question keeps its own Genre field but is found under genre 1.
  const auto g1 = questions->GetQuizQuestionsDataFromGenreAndDifficult(1, 0);
  ASSERT_EQ(g1.size(), 1u);
  EXPECT_EQ(g1[0].Genre, 9);
  // Genre and difficulty count from 0, unlike the stage position above, so 2 is one past the end
  // for either. The IDs 6 and 4 come back in list order, not sorted.
  EXPECT_EQ(Ids(questions->GetQuizQuestionsDataFromGenreAndDifficult(1, 1)), (std::vector<int>{6, 4}));
  EXPECT_THROW(questions->GetQuizQuestionsDataFromGenreAndDifficult(2, 0), std::out_of_range);
  EXPECT_THROW(questions->GetQuizQuestionsDataFromGenreAndDifficult(0, 2), std::out_of_range);

  // Catalogue order: genre by genre, group by group, list order.
  EXPECT_EQ(Ids(questions->GetQuizQuestionsDataFromIDRange(4, 7)), (std::vector<int>{5, 6, 7, 6, 4}));
  // Both ends of the range belong to it, and an ID used in two genres is returned twice. A range
  // that runs backwards gives an empty list, not an exception.
  EXPECT_EQ(Ids(questions->GetQuizQuestionsDataFromIDRange(6, 6)), (std::vector<int>{6, 6}));
  EXPECT_TRUE(questions->GetQuizQuestionsDataFromIDRange(7, 5).empty());

  // A returned list is the caller's.
  auto list = questions->GetQuizQuestionsDataFromGenreAndDifficult(0, 0);
  list.clear();
  EXPECT_EQ(questions->GetQuizQuestionsDataFromGenreAndDifficult(0, 0).size(), 2u);

  // The stage counts from 1 and the amount within it from 0: (2, 0) is the first entry of [3,0,5],
  // and (2, 3) is one past its last.
  EXPECT_EQ(diamonds->GetDiamondAmount(2, 0), 3);
  EXPECT_EQ(diamonds->GetDiamondAmount(2, 1), 0);
  EXPECT_THROW(diamonds->GetDiamondAmount(2, 3), std::out_of_range);
  EXPECT_THROW(diamonds->GetDiamondAmount(3, 0), std::out_of_range);
}

// One start entry plus three records make four in each list, so the record with ID n sits at index
// n as long as a bad colour still takes up its place.
TEST_F(DataTablesTest, ColourListsGrowTogetherAndBadColoursAreTransparentBlack) {
  WriteAll();
  Loaders();
  colors->SetBackGorundColorList({glm::vec4(0.5f)});  // authored start content stays in front
  colors->SetBuildingColorList({glm::vec4(0.5f)});
  colors->SetFogColorList({glm::vec4(0.5f)});
  FramesUntilLoaded();
  ASSERT_TRUE(colors->IsLoadCompleted());
  const auto& sky = colors->BackGorundColorList();
  ASSERT_EQ(sky.size(), 4u);
  EXPECT_EQ(colors->BuildingColorList().size(), 4u);
  EXPECT_EQ(colors->FogColorList().size(), 4u);
  EXPECT_EQ(sky[1], glm::vec4(1, 0, 0, 1));
  // Zero alpha tells an unreadable colour from a real black, which has alpha 1 as in the fog
  // colour below.
  EXPECT_EQ(sky[2], glm::vec4(0, 0, 0, 0));
  EXPECT_EQ(colors->BuildingColorList()[2], glm::vec4(0, 1, 0, 1));  // same record, still read
  EXPECT_EQ(colors->FogColorList()[2], glm::vec4(0, 0, 0, 1));
}

TEST_F(DataTablesTest, BrokenTablesAreLoggedWithResourceAndPositionAndStayIncomplete) {
  WriteAll();
  content.Write("DataTable/QuizRangeTable.json", "{\n  \"QuizRangeDataList\": [\n    {\"StageName\": 1,,}\n]}");
  content.Write("DataTable/DiamondTable.json", R"({"DiamondDataList":[{"StageNumber":1}]})");
  std::filesystem::remove(content.Path() / "DataTable/BackGroundColorTable.json");
  Loaders();
  FramesUntilFailures(3);
  // The questions table is intact and logs no failure, so it needs a wait of its own; AllLoaded()
  // could never become true here.
  for (int i = 0; i < 500 && !questions->IsLoadCompleted(); ++i) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_TRUE(questions->IsLoadCompleted());
  EXPECT_FALSE(ranges->IsLoadCompleted());
  EXPECT_FALSE(diamonds->IsLoadCompleted());
  EXPECT_FALSE(colors->IsLoadCompleted());
  EXPECT_EQ(Logs().CountContaining("DataTable/QuizRangeTable.json: line 3, column 21"), 1);
  EXPECT_EQ(Logs().CountContaining("DataTable/DiamondTable.json: "), 1);
  EXPECT_EQ(Logs().CountContaining("DiamondAmountList"), 1);  // names the missing key
  EXPECT_EQ(Logs().CountContaining("DataTable/BackGroundColorTable.json: -: no such resource"), 1);
}

TEST_F(DataTablesTest, ValuesOutsideAFieldsTypeAreErrorsNamingTableRecordAndField) {
  const std::pair<std::string, std::string> cases[] = {
      {"true", "QuizRangeDataList[1].QuestionCount: expected a whole number from 0 to 50, found true"},
      {"2.9", "QuizRangeDataList[1].QuestionCount: expected a whole number from 0 to 50, found 2.9"},
      {"-1", "found -1"},
      {"51", "found 51"},
      {"2147483647", "found 2147483647"},
      {"4294967298", "found 4294967298"},
      {"2147483648", "found 2147483648"},
      {"-2147483649", "found -2147483649"},
      {"1e30", "found 1e+30"},
      {"\"2\"", "found \"2\""},
      {"1e400", "line 3, column 60: [json.exception.out_of_range.406]"},  // beyond double: the JSON library's own
                                                                          // error, with its position
      {"-1e330", "number overflow parsing '-1e330'"},
  };
  for (const auto& [value, error] : cases) {
    std::string text = RANGES;
    // The 17 characters replaced are exactly "QuestionCount":2, so the text around the value stays
    // as it was and only the value can be at fault.
    text.replace(text.rfind("\"QuestionCount\":2"), 17, "\"QuestionCount\":" + value);
    Logs().Clear();
    EXPECT_FALSE(DataTableParser::Parse<QuizRangeDatas>("DataTable/QuizRangeTable.json", text)) << value;
    EXPECT_EQ(Logs().CountContaining("DataTable/QuizRangeTable.json: " +
                                     std::string(error.rfind("Quiz", 0) == 0 ? error : "")),
              1)
        << value;
    EXPECT_EQ(Logs().CountContaining(error), 1)
        << value << ": " << (Logs().Lines().empty() ? "" : Logs().Lines()[0].Text);
  }
  // Nested lists name every level.
  Logs().Clear();
  // find takes the first question of the text, which is why index 0 is expected on all three list
  // levels; 15 is the length of "AnswerCount":2.
  std::string text = QUESTIONS;
  text.replace(text.find("\"AnswerCount\":2"), 15, "\"AnswerCount\":false");
  EXPECT_FALSE(DataTableParser::Parse<QuizQuestionDatas>("Q.json", text));
  EXPECT_EQ(Logs().CountContaining("Q.json: QuizQuestionClassifiedDatas.QuizQuestionGenreDatas[0]"
                                   ".QuizQuestionDifficultDatas[0].QuizQuestionsDataList[0].AnswerCount: expected a "
                                   "whole number from 2 to 8"),
            1);
  // The ends of the bounds are values like any other.
  text = RANGES;
  text.replace(text.rfind("\"QuestionCount\":2"), 17, "\"QuestionCount\":50");
  const auto parsed = DataTableParser::Parse<QuizRangeDatas>("R", text);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->QuizRangeDataList[1].QuestionCount, 50);
}

// The name "R" stays the same throughout while the text changes, so the result has to follow the
// text and cannot be remembered by name alone.
TEST_F(DataTablesTest, ATableReadAgainUnchangedGivesTheSameRecordAndAChangedOneIsParsedAfresh) {
  std::string text = RANGES;
  const auto first = DataTableParser::Parse<QuizRangeDatas>("R", text);
  const auto again = DataTableParser::Parse<QuizRangeDatas>("R", text);
  ASSERT_TRUE(first && again);
  EXPECT_EQ(again->QuizRangeDataList[1].QuestionCount, first->QuizRangeDataList[1].QuestionCount);
  text.replace(text.rfind("\"QuestionCount\":2"), 17, "\"QuestionCount\":7");
  const auto changed = DataTableParser::Parse<QuizRangeDatas>("R", text);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->QuizRangeDataList[1].QuestionCount, 7);
  text.replace(text.rfind("\"QuestionCount\":7"), 17, "\"QuestionCount\":x");
  for (int i = 0; i < 2; ++i) {  // a broken text is reported each time it is read
    Logs().Clear();
    EXPECT_FALSE(DataTableParser::Parse<QuizRangeDatas>("R", text));
    EXPECT_EQ(Logs().CountContaining("R: line "), 1);
  }
  EXPECT_EQ(DataTableParser::Parse<QuizRangeDatas>("R", RANGES)->QuizRangeDataList[1].QuestionCount, 2);
}

TEST_F(DataTablesTest, TablesThatAreNotRegularFilesLeaveTheLoaderIncomplete) {
  WriteAll();
  std::filesystem::remove(content.Path() / "DataTable/DiamondTable.json");
  std::filesystem::create_directory(content.Path() / "DataTable/DiamondTable.json");
  std::filesystem::remove(content.Path() / "DataTable/BackGroundColorTable.json");
  // Opening a FIFO for reading normally waits until a writer appears, and none does here; the
  // loader has to recognise the kind of file and log it, or its worker would hang.
  ASSERT_EQ(::mkfifo((content.Path() / "DataTable/BackGroundColorTable.json").c_str(), 0600), 0);
  Loaders();
  FramesUntilFailures(2);
  EXPECT_FALSE(diamonds->IsLoadCompleted());
  EXPECT_FALSE(colors->IsLoadCompleted());
  EXPECT_EQ(Logs().CountContaining("DataTable/DiamondTable.json: -: \""), 1);
  EXPECT_EQ(Logs().CountContaining("DiamondTable.json\" is a directory, not a regular file"), 1);
  EXPECT_EQ(Logs().CountContaining("BackGroundColorTable.json\" is a FIFO, not a regular file"), 1);
}
