/*
 * Runs the content checker over the shipped content and over temporary copies broken in one chosen
 * way, and compares what it reports. A test case holds a function that damages a BrokenCopy,
 * either through parsed JSON (Edit) or through raw text (Replace), and the finding that must
 * follow. Findings are matched by rule, table and position, and the exit code and printed report
 * of RunContentCheck are checked beside the list of violations. The cases address shipped entries
 * by index or by exact text, so a change to the shipped tables can require a change here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "game/data/ContentChecker.h"
#include "game/data/ContentLimits.h"
#include "tests/game/data/DataTestSupport.h"

using namespace game;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// A copy of the shipped tables with one change applied.
class BrokenCopy {
 public:
  // Only the .json files directly inside the five folders are copied; subfolders and other file
  // types are left out. The target folder is created first because copy_file does not create it.
  BrokenCopy() {
    for (const char* sub : {"DataTable", "Tuning", "Graphics", "Characters", "Strings"}) {
      fs::create_directories(m_Dir.Path() / sub);
      for (const auto& e : fs::directory_iterator(fs::path(QR_CONTENT_DIR) / sub))
        if (e.path().extension() == ".json") fs::copy_file(e.path(), m_Dir.Path() / sub / e.path().filename());
    }
  }
  // The whole table is parsed and written again, so its line breaks and key order may change. Use
  // Replace where a finding names a line and column, or where the damage is something a json value
  // cannot hold.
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

// Returns a reference into j, so a change made through it lands in the document that Edit writes
// back.
json& Genres(json& j) { return j["QuizQuestionClassifiedDatas"]["QuizQuestionGenreDatas"]; }

// expectedTable is where the finding must be reported, which need not be the table that breakIt
// changes: a longer m_ToGoalInterval in Tuning/StageLayout is reported against
// DataTable/DiamondTable.
struct RuleCase {
  const char* rule;
  const char* expectedTable;
  std::function<void(BrokenCopy&)> breakIt;
};

}  // namespace

// The baseline for the tests below: a finding in a broken copy can be put down to its change only
// while the untouched content gives none. The stage count is exact, while the question count is a
// lower bound, so questions can be added without touching this test.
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
         // Indices are zero-based: this drops the third section of the first stage's record.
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
         // The range still runs upwards, 90 to 95, so what is wrong is that no question falls in
         // it, not the order of its ends.
         c.Edit("DataTable/QuizRangeTable", [](json& j) {
           j["QuizRangeDataList"][2]["SectionDatas"][0]["RangeStart"] = 90;
           j["QuizRangeDataList"][2]["SectionDatas"][0]["RangeEnd"] = 95;
         });
       }},
      {"section-has-candidate", "DataTable/QuizRangeTable",
       [](BrokenCopy& c) {
         // The same rule reached from the other side: the range table is untouched, but one genre
         // and difficulty loses its questions. The finding still belongs to the range table, whose
         // section is left without a candidate.
         c.Edit("DataTable/QuizQuestionsTable", [](json& j) {
           Genres(j)[3]["QuizQuestionDifficultDatas"][1]["QuizQuestionsDataList"] = json::array();
         });
       }},
      {"table-readable", "DataTable/QuizQuestionsTable",
       [](BrokenCopy& c) {
         // The JSON stays well formed here; a field value that the table's reader refuses is
         // reported under the same rule as broken syntax.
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
               "answer_nowhere";
         });
       }},
      {"picture-present", "Graphics/pictures",
       [](BrokenCopy& c) {
         // The entry stays but gives up its name, so nothing is called answer_illust_002 any more.
         // The finding is expected on the pictures table, unlike the case above, where a question
         // names a picture that does not exist.
         c.Edit("Graphics/pictures", [](json& j) {
           for (auto& p : j["Pictures"])
             if (p["Name"] == "answer_illust_002") p["Name"] = "answer_illust_003";
         });
       }},
      {"unique-question-text", "DataTable/QuizQuestionsTable",
       [](BrokenCopy& c) {
         // The text is copied from another genre and another difficulty, so the rule must compare
         // questions across the whole table and not just within one list.
         c.Edit("DataTable/QuizQuestionsTable", [](json& j) {
           Genres(j)[1]["QuizQuestionDifficultDatas"][2]["QuizQuestionsDataList"][3]["Question"] =
               Genres(j)[4]["QuizQuestionDifficultDatas"][1]["QuizQuestionsDataList"][0]["Question"];
         });
       }},
      {"answers-distinct", "DataTable/QuizQuestionsTable",
       [](BrokenCopy& c) {
         // Here the wrong answer repeats the very name of the correct one; the next case has
         // different names that show the same text.
         c.Edit("DataTable/QuizQuestionsTable", [](json& j) {
           auto& q = Genres(j)[2]["QuizQuestionDifficultDatas"][3]["QuizQuestionsDataList"][5];
           q["InCorrectAnswers"][2] = q["CorrectAnswer"];
         });
       }},
      {"answers-distinct", "DataTable/QuizQuestionsTable",
       [](BrokenCopy& c) {
         // Another picture that shows the same text as the correct answer.
         c.Edit("Graphics/pictures", [](json& j) {
           j["Pictures"].push_back({{"Name", "answer_copy"}, {"Text", "Tokyo"}});
         });
         // The two names differ, so comparing names alone would miss this clash. The picture has
         // to be added as well, or the new name would refer to nothing.
         c.Edit("DataTable/QuizQuestionsTable", [](json& j) {
           Genres(j)[1]["QuizQuestionDifficultDatas"][0]["QuizQuestionsDataList"][0]["InCorrectAnswers"][0] =
               "answer_copy";
         });
       }},
      {"words-fit", "Strings/fr",
       [](BrokenCopy& c) { c.Edit("Strings/fr", [](json& j) { j["ui_next_stage"] = std::string(150, 'W'); }); }},
      {"words-readable", "Strings/fr", [](BrokenCopy& c) { c.Edit("Strings/fr", [](json& j) { j["ui_wrong"] = 7; }); }},
      {"picture-text-fits", "Graphics/pictures",
       [](BrokenCopy& c) {
         c.Edit("Graphics/pictures", [](json& j) { j["Pictures"][0]["Text"] = std::string(600, 'x'); });
       }},
      {"picture-entry-valid", "Graphics/pictures",
       [](BrokenCopy& c) { c.Edit("Graphics/pictures", [](json& j) { j["Pictures"][3]["Style"] = "poster"; }); }},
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
      {"tuning-readable", "Tuning/SoundTable",
       [](BrokenCopy& c) {
         c.Edit("Tuning/SoundTable", [](json& j) { j["m_SoundParamList"][3]["m_SoundType"] = "Correct"; });
       }},
      {"tuning-readable", "Tuning/DiamondPatternData",
       [](BrokenCopy& c) {
         c.Edit("Tuning/DiamondPatternData", [](json& j) { j["m_DiamondSpawnPatternList"][2]["m_SpawnAmount"] = 5; });
       }},
      {"table-readable", "DataTable/BackGroundColorTable",
       [](BrokenCopy& c) {
         // An empty list is valid JSON, yet the reader refuses it, so the rule is table-readable.
         c.Edit("DataTable/BackGroundColorTable", [](json& j) { j["BackGroundColorDataList"] = json::array(); });
       }},
      {"valid-colour", "DataTable/BackGroundColorTable",
       [](BrokenCopy& c) {
         // "#12" is a text, as the field requires, so reading succeeds and the separate colour
         // rule has to catch it.
         c.Edit("DataTable/BackGroundColorTable", [](json& j) { j["BackGroundColorDataList"][3]["FogColor"] = "#12"; });
       }},
      {"tile-length-positive", "Tuning/StageLayout",
       [](BrokenCopy& c) { c.Edit("Tuning/StageLayout", [](json& j) { j["m_FloorTileLength"] = 0; }); }},
      {"tuning-readable", "Tuning/PlayerData",
       [](BrokenCopy& c) { c.Edit("Tuning/PlayerData", [](json& j) { j.erase("m_Acceleration"); }); }},
  };
  // A new copy for each case keeps the changes from adding up. The checker runs twice on it:
  // through RunContentCheck for the exit code and the printed report, then directly for the
  // violations as structured values.
  for (const auto& c : cases) {
    BrokenCopy copy;
    c.breakIt(copy);
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(copy.Dir(), out), 1) << c.rule;
    ContentChecker checker(copy.Dir());
    checker.Run();
    bool found = false;
    // Other findings are allowed, since one change can break several rules; the expected rule and
    // table only have to occur together in one violation.
    for (const auto& v : checker.Violations()) found = found || (v.Rule == c.rule && v.Table == c.expectedTable);
    EXPECT_TRUE(found) << c.rule << " not reported; got:\n" << out.str();
    EXPECT_NE(out.str().find(std::string(": ") + c.rule + ": "), std::string::npos) << out.str();
  }
}

namespace {

// The violations of a content folder, one line each: "<table> <position>: <rule>: <detail>".
std::string Findings(const std::string& dir) {
  // Content without violations gives an empty string, which several tests compare against.
  ContentChecker checker(dir);
  checker.Run();
  std::string lines;
  for (const auto& v : checker.Violations())
    lines += v.Table + " " + v.Position + ": " + v.Rule + ": " + v.Detail + "\n";
  return lines;
}

struct FindingCase {
  std::string label;
  std::function<void(BrokenCopy&)> breakIt;
  const char* expected;  // a part of one finding line
};

// Each case gets its own copy and passes when its expected text occurs somewhere in the findings,
// so further findings do not fail it. The report must agree: exit code 1 and no "Content OK".
void ExpectFindings(const std::vector<FindingCase>& cases) {
  for (const auto& c : cases) {
    BrokenCopy copy;
    c.breakIt(copy);
    const std::string findings = Findings(copy.Dir());
    EXPECT_NE(findings.find(c.expected), std::string::npos) << c.label << ": expected \"" << c.expected << "\" in\n"
                                                            << findings;
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(copy.Dir(), out), 1) << c.label;
    EXPECT_EQ(out.str().find("Content OK"), std::string::npos) << c.label;
  }
}

// Replaces the first occurrence of from in a table's text.
std::function<void(BrokenCopy&)> Replace(std::string table, std::string from, std::string to) {
  // The arguments are captured by value because the function runs after Replace has returned.
  // Working on the text keeps the rest of the file as shipped, so line and column positions hold,
  // and it allows input that Edit could not write, such as 1e400 or a stray 0xff byte.
  return [=](BrokenCopy& c) {
    std::string text = c.Folder().Read(table + ".json");
    const size_t at = text.find(from);
    // A failed ASSERT leaves only this lambda, not the test; it is there to stop text.replace from
    // being called with npos, which would throw.
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    c.Folder().Write(table + ".json", text);
  };
}

// Sets a field in the first stage's record only, so findings about it begin with
// QuizRangeDataList[0].
std::function<void(BrokenCopy&)> SetRange(std::string key, json value) {
  return [=](BrokenCopy& c) {
    c.Edit("DataTable/QuizRangeTable", [&](json& j) { j["QuizRangeDataList"][0][key] = value; });
  };
}

}  // namespace

// A double ends near 1.8e308, so 1e400 and -1e330 make the JSON library itself fail with its
// number overflow error, and the byte 0xff cannot occur in UTF-8. These failures come before any
// field is read, so their position is a line and column instead of a field path. The expected
// lines follow the layout of the shipped files.
TEST(ContentCheckerTest, EveryJsonLibraryErrorIsAReadableTableWithItsPosition) {
  ExpectFindings({
      {"number beyond double in a table",
       Replace("DataTable/QuizRangeTable", "\"StageName\": 1", "\"StageName\": 1e400"),
       "DataTable/QuizRangeTable line 4, column "},
      {"negative beyond double", Replace("DataTable/DiamondTable", "\"StageNumber\": 1", "\"StageNumber\": -1e330"),
       ": table-readable: [json.exception.out_of_range.406] number overflow"},
      {"in a tuning table", Replace("Tuning/PlayerData", "12.0", "1e400"),
       "Tuning/PlayerData line 2, column 28: tuning-readable: "},
      {"in the layout", Replace("Tuning/StageLayout", "30.0", "-1e330"), "Tuning/StageLayout line 2, column "},
      {"invalid UTF-8", Replace("DataTable/BackGroundColorTable", "#", "\xff"),
       ": table-readable: [json.exception.parse_error"},
  });
}

TEST(ContentCheckerTest, IntegerFieldsTakeOnlyIntegersInTheirRange) {
  // Several of these would look valid after a careless conversion: 2.9 cut to a whole number is 2,
  // and 4294967298 is 2^32 + 2, which cut to 32 bits is also 2, inside 0 to 50. 2147483648 and
  // -2147483649 lie one step outside the 32-bit range on either side.
  const std::pair<const char*, json> values[] = {
      {"true", true},
      {"2.9", 2.9},
      {"4294967298", 4294967298LL},
      {"2147483648", 2147483648LL},
      {"-2147483649", -2147483649LL},
      {"1e30", 1e30},
      {"2^64-1", std::numeric_limits<uint64_t>::max()},
      {"\"3\"", "3"},
      {"null", nullptr},
  };
  std::vector<FindingCase> cases;
  for (const auto& [label, value] : values)
    cases.push_back(
        {label, SetRange("QuestionCount", value),
         "DataTable/QuizRangeTable QuizRangeDataList[0].QuestionCount: table-readable: expected a whole number "
         "from 0 to 50, found "});
  // The 0.5 is inserted in front of the shipped weights, so its position is index 0.
  cases.push_back({"a genre weight",
                   Replace("DataTable/QuizRangeTable", "\"GenreWeightList\": [", "\"GenreWeightList\": [0.5, "),
                   "QuizRangeDataList[0].GenreWeightList[0]: table-readable: expected a whole number"});
  // The shipped colour text is moved to a spare key "x", which keeps the JSON well formed while
  // Color becomes the number 7.
  cases.push_back({"a string field",
                   Replace("DataTable/BackGroundColorTable", "\"Color\": \"", "\"Color\": 7, \"x\": \""),
                   "BackGroundColorDataList[0].Color: table-readable: expected a text, found 7"});
  cases.push_back({"the stage count",
                   Replace("Tuning/StageLayout", "\"m_MaxStageCount\": 10", "\"m_MaxStageCount\": 1e30"),
                   "Tuning/StageLayout m_MaxStageCount: tuning-readable: expected a whole number"});
  ExpectFindings(cases);

  // A value at the very ends of the range is an integer like any other.
  BrokenCopy edge;
  // StageName accepts the lowest 32-bit value without any finding, whereas QuestionCount is held
  // to 0 to 50.
  SetRange("StageName", std::numeric_limits<int32_t>::min())(edge);
  EXPECT_EQ(Findings(edge.Dir()), "");
}

// Fifty gates are within the bound, so reading succeeds and the lack of sections is found later;
// 2147483647 and -1 already fail at reading. 3e38 would still fit a float, whose limit is about
// 3.4e38, so the field's own bound must refuse it. The tile length 1e-38 is above zero, but
// dividing by it leaves the range of float and int: 50 / 1e-38 is 5e39.
TEST(ContentCheckerTest, ExtremeButValidNumbersGiveFindingsNotUndefinedBehaviour) {
  // Each ran into signed overflow or an out-of-range float-to-int conversion.
  ExpectFindings({
      {"the most gates", SetRange("QuestionCount", limits::MAX_GATES_PER_STAGE),
       "QuizRangeDataList[0]: enough-sections"},
      {"gates beyond the bound", SetRange("QuestionCount", std::numeric_limits<int32_t>::max()),
       "QuizRangeDataList[0].QuestionCount: table-readable: expected a whole number from 0 to 50, found 2147483647"},
      {"negative gates", SetRange("QuestionCount", -1),
       "QuizRangeDataList[0].QuestionCount: table-readable: expected a whole number from 0 to 50, found -1"},
      {"a corridor beyond the float range", Replace("Tuning/StageLayout", "50.0", "3e38"),
       "m_GenerateInterval: tuning-readable: expected a number from -100000 to 100000, found 3e+38"},
      {"a tile length near zero", Replace("Tuning/StageLayout", "10.0", "1e-38"), "diamond-amount-per-section"},
  });
  BrokenCopy fewest;
  SetRange("QuestionCount", 0)(fewest);
  EXPECT_EQ(Findings(fewest.Dir()), "");  // no gates: a short corridor, nothing missing
}

TEST(ContentCheckerTest, TuningPassesOnlyWhatTheGamesLoaderLoads) {
  // A pattern may name any group of the group table, the shipped ones and one
  // an author adds, and no other.
  const json shipped = json::parse(std::ifstream(fs::path(QR_CONTENT_DIR) / "Tuning/DiamondGroups.json"));
  std::vector<std::string> names;
  for (const json& group : shipped["m_DiamondGroups"]) names.push_back(group["m_Name"]);
  names.push_back("DiamondGroup4Square");
  for (const std::string& name : names) {
    BrokenCopy copy;
    // The new group is added to every copy, though only the last name uses it, so a group that
    // this pattern does not name must cause no finding. The second number of each pair is 0 or 1,
    // because a negative one is refused, as a case below shows.
    copy.Edit("Tuning/DiamondGroups", [](json& j) {
      j["m_DiamondGroups"].push_back(
          {{"m_Name", "DiamondGroup4Square"}, {"m_Diamonds", {{-1, 0}, {1, 0}, {-1, 1}, {1, 1}}}});
    });
    // The braces around name make an array of one element. The same pattern takes every group in
    // turn while its m_SpawnAmount stays as shipped.
    copy.Edit("Tuning/DiamondPatternData",
              [&](json& j) { j["m_DiamondSpawnPatternList"][0]["m_DiamondTemplateList"] = {name}; });
    EXPECT_EQ(Findings(copy.Dir()), "") << name;
  }
  // Replace changes the first match in the file, so the expected field names depend on which field
  // holds the first 12.0, 15.0 or true. The amount 4294967304 is 2^32 + 8: cut to 32 bits it would
  // be 8 again, the value it replaces, and would pass unnoticed.
  ExpectFindings({
      {"a speed that is a word", Replace("Tuning/PlayerData", "12.0", "\"fast\""),
       "Tuning/PlayerData m_ForwardMoveSpeed: tuning-readable: expected a number above 0 up to 1000, found \"fast\""},
      {"a switch that is a number", Replace("Tuning/PlayerData", "true", "1"),
       "m_IsCorrectAcceleration: tuning-readable: expected true or false, found 1"},
      {"a speed beyond float", Replace("Tuning/PlayerData", "15.0", "1e300"),
       "m_SideMoveSpeed: tuning-readable: expected a number above 0 up to 1000, found 1e+300"},
      {"a fractional skin index",
       Replace("Tuning/ModelData", "\"m_CurrentSkinIndex\": 0", "\"m_CurrentSkinIndex\": 0.5"),
       "Tuning/ModelData m_CurrentSkinIndex: tuning-readable: expected a whole number"},
      {"a skin of an unknown template",
       [](BrokenCopy& c) {
         // The outer braces build an array holding one model object. The empty lists are spelled
         // json::array() because empty braces would give null.
         c.Edit("Tuning/ModelData", [](json& j) {
           j["m_CharacterModels"] = {{{"m_Model", "Nobody"},
                                      {"m_Avatar", "a"},
                                      {"m_DeleteItems", json::array()},
                                      {"m_Materials", json::array()}}};
         });
       },
       "unknown object template \"Nobody\""},
      {"an unknown diamond group", Replace("Tuning/DiamondPatternData", "DiamondGroup8Double", "DiamondGroup8Star"),
       "Tuning/DiamondPatternData m_DiamondSpawnPatternList[2].m_DiamondTemplateList[0]: tuning-readable: unknown "
       "object template \"DiamondGroup8Star\""},
      {"a group the group table does not have",
       [](BrokenCopy& c) { c.Edit("Tuning/DiamondGroups", [](json& j) { j["m_DiamondGroups"].erase(4); }); },
       "Tuning/DiamondPatternData m_DiamondSpawnPatternList[2].m_DiamondTemplateList[0]: tuning-readable: unknown "
       "object template \"DiamondGroup8Double\""},
      {"a diamond group named twice",
       [](BrokenCopy& c) {
         // The later of the two groups is the one reported, hence index 1. The second group's own
         // name disappears too, so patterns that use it may add findings of their own.
         c.Edit("Tuning/DiamondGroups",
                [](json& j) { j["m_DiamondGroups"][1]["m_Name"] = j["m_DiamondGroups"][0]["m_Name"]; });
       },
       "Tuning/DiamondGroups m_DiamondGroups[1].m_Name: tuning-readable: \"DiamondGroup3Line\" names an earlier "
       "group too"},
      {"a diamond behind its group's start", Replace("Tuning/DiamondGroups", "[0.0, 1]", "[0.0, -1]"),
       "Tuning/DiamondGroups m_DiamondGroups[0].m_Diamonds[1][1]: tuning-readable: expected a number from 0"},
      {"a fractional amount", Replace("Tuning/DiamondPatternData", "\"m_SpawnAmount\": 8", "\"m_SpawnAmount\": 8.5"),
       "m_SpawnAmount: tuning-readable: expected a whole number"},
      {"an amount beyond int",
       Replace("Tuning/DiamondPatternData", "\"m_SpawnAmount\": 8", "\"m_SpawnAmount\": 4294967304"),
       "m_SpawnAmount: tuning-readable: expected a whole number"},
      {"a sound clip that is a number", Replace("Tuning/SoundTable", "\"Sounds/clear\"", "3"),
       "Tuning/SoundTable m_SoundParamList[2].m_AudioClip: tuning-readable: expected a text, found 3"},
  });
}

TEST(ContentCheckerTest, PictureNamesMustStayInsideTheGraphicsFolder) {
  BrokenCopy outside;
  // A picture that exists, but outside the content: found by its absolute name.
  outside.Folder().Write("elsewhere/answer_secret.png", "png");
  // Joining a folder with an absolute path yields the absolute path alone, so a plain check that
  // the file exists would accept this name. The other names are refused for their form: a step up
  // through "..", a backslash, a colon, and nothing at all.
  const std::string absolute = (outside.Folder().Path() / "elsewhere" / "answer_secret").string();
  std::vector<FindingCase> cases;
  for (const std::string& name : {absolute, std::string("../Graphics/answer_illust_001"), std::string("a\\b"),
                                  std::string("c:answer"), std::string("")})
    cases.push_back({name,
                     [name](BrokenCopy& c) {
                       // name is captured by value in the outer function because ExpectFindings
                       // runs it after the loop, when the list of names is gone.
                       c.Edit("DataTable/QuizQuestionsTable", [&](json& j) {
                         Genres(j)[0]["QuizQuestionDifficultDatas"][1]["QuizQuestionsDataList"][0]["Question"] = name;
                       });
                     },
                     "): picture-name-valid: picture name \""});
  ExpectFindings(cases);
  // Before, the absolute name passed: the file it names exists.
  EXPECT_TRUE(fs::is_regular_file(absolute + ".png"));
}

// The kind and size of a file have to be known before its content is read: opening a FIFO to read
// waits for a writer, and /dev/zero never ends, so reading first could hang the test.
TEST(ContentCheckerTest, TablesThatAreNotRegularFilesOrTooLargeAreRefusedAtOnce) {
  ExpectFindings({
      {"a directory",
       [](BrokenCopy& c) {
         fs::remove(c.Folder().Path() / "DataTable/DiamondTable.json");
         fs::create_directories(c.Folder().Path() / "DataTable/DiamondTable.json");
       },
       "DataTable/DiamondTable -: table-readable: \""},
      {"a FIFO",
       [](BrokenCopy& c) {
         fs::remove(c.Folder().Path() / "Tuning/PlayerData.json");
         ASSERT_EQ(::mkfifo((c.Folder().Path() / "Tuning/PlayerData.json").c_str(), 0600), 0);
       },
       "PlayerData.json\" is a FIFO, not a regular file"},
      {"a device",
       [](BrokenCopy& c) {
         fs::remove(c.Folder().Path() / "DataTable/QuizRangeTable.json");
         // The finding names a character device and not a link, so the check looks at what the
         // link points to.
         fs::create_symlink("/dev/zero", c.Folder().Path() / "DataTable/QuizRangeTable.json");
       },
       "QuizRangeTable.json\" is a character device, not a regular file"},
      {"past the read cap",
       [](BrokenCopy& c) {
         // 9 << 20 is 9437184 bytes, above the cap of 8388608, which is 8 << 20. truncate
         // lengthens the file with zero bytes, so no large content has to be written.
         ASSERT_EQ(::truncate((c.Folder().Path() / "Tuning/SoundTable.json").c_str(), off_t(9) << 20), 0);
       },
       "SoundTable.json\" is larger than the 8388608 bytes allowed"},
      {"missing", [](BrokenCopy& c) { fs::remove(c.Folder().Path() / "Tuning/ModelData.json"); },
       "Tuning/ModelData -: tuning-readable: missing file"},
  });
}
