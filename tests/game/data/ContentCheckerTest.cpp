#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "game/data/ContentChecker.h"
#include "tests/game/data/DataTestSupport.h"

using namespace game;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A copy of the shipped tables with one change applied.
class BrokenCopy {
 public:
  BrokenCopy() {
    for (const char* sub : {"DataTable", "Tuning", "Graphics"}) {
      fs::create_directories(m_Dir.Path() / sub);
      for (const auto& e : fs::directory_iterator(fs::path(QR_CONTENT_DIR) / sub))
        if (e.path().extension() == ".json") fs::copy_file(e.path(), m_Dir.Path() / sub / e.path().filename());
    }
  }
  void Edit(const std::string& table, const std::function<void(json&)>& edit) {
    json j = json::parse(m_Dir.Read(table + ".json"));
    edit(j);
    m_Dir.Write(table + ".json", j.dump(1));
  }
  std::string Dir() const { return m_Dir.Str(); }
  const datatest::TempDir& Folder() const { return m_Dir; }

 private:
  datatest::TempDir m_Dir;
};

json& Genres(json& j) { return j["QuizQuestionClassifiedDatas"]["QuizQuestionGenreDatas"]; }

struct RuleCase {
  const char* rule;
  const char* expectedTable;
  std::function<void(BrokenCopy&)> breakIt;
};

}  // namespace

TEST(ContentCheckerTest, ShippedContentPasses) {
  std::ostringstream out;
  EXPECT_EQ(RunContentCheck(QR_CONTENT_DIR, out), 0) << out.str();
  EXPECT_NE(out.str().find("Content OK"), std::string::npos);
  ContentChecker checker(QR_CONTENT_DIR);
  checker.Run();
  EXPECT_EQ(checker.StageCount(), 10);
  EXPECT_GE(checker.QuestionCount(), 120);
}

TEST(ContentCheckerTest, EachBrokenRuleIsReportedWithTableAndPosition) {
  const RuleCase cases[] = {
      {"table-readable", "DataTable/DiamondTable",
       [](BrokenCopy& c) { c.Folder().Write("DataTable/DiamondTable.json", "{\"DiamondDataList\": [}"); }},
      {"range-record-per-stage", "DataTable/QuizRangeTable",
       [](BrokenCopy& c) { c.Edit("DataTable/QuizRangeTable", [](json& j) { j["QuizRangeDataList"].erase(9); }); }},
      {"enough-sections", "DataTable/QuizRangeTable",
       [](BrokenCopy& c) {
         c.Edit("DataTable/QuizRangeTable", [](json& j) { j["QuizRangeDataList"][0]["SectionDatas"].erase(2); });
       }},
      {"genre-present", "DataTable/QuizRangeTable",
       [](BrokenCopy& c) {
         c.Edit("DataTable/QuizRangeTable", [](json& j) { j["QuizRangeDataList"][1]["GenreWeightList"].push_back(1); });
       }},
      {"difficulty-present", "DataTable/QuizRangeTable",
       [](BrokenCopy& c) {
         c.Edit("DataTable/QuizRangeTable",
                [](json& j) { j["QuizRangeDataList"][0]["SectionDatas"][0]["Difficult"] = 4; });
       }},
      {"section-has-candidate", "DataTable/QuizRangeTable",
       [](BrokenCopy& c) {
         c.Edit("DataTable/QuizRangeTable", [](json& j) {
           j["QuizRangeDataList"][2]["SectionDatas"][0]["RangeStart"] = 90;
           j["QuizRangeDataList"][2]["SectionDatas"][0]["RangeEnd"] = 95;
         });
       }},
      {"section-has-candidate", "DataTable/QuizRangeTable",
       [](BrokenCopy& c) {
         c.Edit("DataTable/QuizQuestionsTable", [](json& j) {
           Genres(j)[3]["QuizQuestionDifficultDatas"][1]["QuizQuestionsDataList"] = json::array();
         });
       }},
      {"answer-count", "DataTable/QuizQuestionsTable",
       [](BrokenCopy& c) {
         c.Edit("DataTable/QuizQuestionsTable", [](json& j) {
           Genres(j)[0]["QuizQuestionDifficultDatas"][1]["QuizQuestionsDataList"][0]["AnswerCount"] = 1;
         });
       }},
      {"enough-incorrect-answers", "DataTable/QuizQuestionsTable",
       [](BrokenCopy& c) {
         c.Edit("DataTable/QuizQuestionsTable", [](json& j) {
           Genres(j)[2]["QuizQuestionDifficultDatas"][3]["QuizQuestionsDataList"][4]["InCorrectAnswers"].erase(0);
         });
       }},
      {"picture-present", "DataTable/QuizQuestionsTable",
       [](BrokenCopy& c) {
         c.Edit("DataTable/QuizQuestionsTable", [](json& j) {
           Genres(j)[1]["QuizQuestionDifficultDatas"][2]["QuizQuestionsDataList"][0]["CorrectAnswer"] =
               "../answer_ottawa";
         });
       }},
      {"picture-present", "Graphics/pictures",
       [](BrokenCopy& c) {
         c.Edit("Graphics/pictures", [](json& j) {
           for (auto& p : j["Pictures"])
             if (p["Name"] == "answer_illust_002") p["Name"] = "answer_illust_003";
         });
       }},
      {"unique-question-id", "DataTable/QuizQuestionsTable",
       [](BrokenCopy& c) {
         c.Edit("DataTable/QuizQuestionsTable",
                [](json& j) { Genres(j)[1]["QuizQuestionDifficultDatas"][0]["QuizQuestionsDataList"][0]["ID"] = 1; });
       }},
      {"diamond-record-per-stage", "DataTable/DiamondTable",
       [](BrokenCopy& c) { c.Edit("DataTable/DiamondTable", [](json& j) { j["DiamondDataList"].erase(9); }); }},
      {"diamond-amount-per-section", "DataTable/DiamondTable",
       [](BrokenCopy& c) { c.Edit("Tuning/StageLayout", [](json& j) { j["m_ToGoalInterval"] = 100.0; }); }},
      {"diamond-pattern-for-amount", "DataTable/DiamondTable",
       [](BrokenCopy& c) {
         c.Edit("DataTable/DiamondTable", [](json& j) { j["DiamondDataList"][4]["DiamondAmountList"][1] = 4; });
       }},
      {"unique-sound-type", "Tuning/SoundTable",
       [](BrokenCopy& c) {
         c.Edit("Tuning/SoundTable", [](json& j) { j["m_SoundParamList"][3]["m_SoundType"] = "Correct"; });
       }},
      {"unique-spawn-amount", "Tuning/DiamondPatternData",
       [](BrokenCopy& c) {
         c.Edit("Tuning/DiamondPatternData", [](json& j) { j["m_DiamondSpawnPatternList"][2]["m_SpawnAmount"] = 5; });
       }},
      {"colour-table-not-empty", "DataTable/BackGroundColorTable",
       [](BrokenCopy& c) {
         c.Edit("DataTable/BackGroundColorTable", [](json& j) { j["BackGroundColorDataList"] = json::array(); });
       }},
      {"valid-colour", "DataTable/BackGroundColorTable",
       [](BrokenCopy& c) {
         c.Edit("DataTable/BackGroundColorTable", [](json& j) { j["BackGroundColorDataList"][3]["FogColor"] = "#12"; });
       }},
      {"tile-length-positive", "Tuning/StageLayout",
       [](BrokenCopy& c) { c.Edit("Tuning/StageLayout", [](json& j) { j["m_FloorTileLength"] = 0; }); }},
      {"tuning-readable", "Tuning/PlayerData",
       [](BrokenCopy& c) { c.Edit("Tuning/PlayerData", [](json& j) { j.erase("m_Acceleration"); }); }},
  };
  for (const auto& c : cases) {
    BrokenCopy copy;
    c.breakIt(copy);
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(copy.Dir(), out), 1) << c.rule;
    ContentChecker checker(copy.Dir());
    checker.Run();
    bool found = false;
    for (const auto& v : checker.Violations()) found = found || (v.Rule == c.rule && v.Table == c.expectedTable);
    EXPECT_TRUE(found) << c.rule << " not reported; got:\n" << out.str();
    EXPECT_NE(out.str().find(std::string(": ") + c.rule + ": "), std::string::npos) << out.str();
  }
}
