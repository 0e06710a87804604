// The stage part of --check-content: the shipped tuning passes; a broken copy
// names the table and the key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/scenes/StageContent.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Runs the content check first on the shipped directory, then once per case on a temporary copy in
// which a single table has been edited. Each case pairs an edit of the parsed JSON with text the
// report must contain, so a failure for some other reason does not pass.
TEST(StageContentCheck, ShippedTuningPassesAndBrokenCopiesNameTableAndKey) {
  std::ostringstream ok;
  EXPECT_TRUE(app::CheckStageContent(QR_CONTENT_DIR, ok)) << ok.str();
  struct Case {
    const char* Table;
    std::function<void(json&)> Break;
    const char* Expect;
  };
  const Case cases[] = {
      {"StageLayout", [](json& j) { j.erase("m_FloorsWidth"); }, "Tuning/StageLayout.json: m_FloorsWidth: missing key"},
      {"StageLayout", [](json& j) { j["m_FloorsWidth"] = 0; }, "m_FloorsWidth: expected a number above 0"},
      {"QuizGate", [](json& j) { j["m_PanelColorLeft"] = "not a colour"; },
       "Tuning/QuizGate.json: m_PanelColorLeft: expected an HTML colour"},
      {"QuizGate", [](json& j) { j["m_WallSetterOffset"] = 1.0; }, "slab setter must stand ahead"},
      {"QuizGate", [](json& j) { j["m_DecisionOffset"] = 0.2; }, "stand clear in front of the panels"},
      {"StageScenery", [](json& j) { j["m_FogEnd"] = 10.0; }, "Tuning/StageScenery.json: m_FogEnd: the fog must end"},
      {"StageScenery", [](json& j) { j["m_Buildings"] = json::array(); },
       "Tuning/StageScenery.json: m_Buildings: expected from 1 to 64 elements, found 0"},
      {"StageScenery",
       [](json& j) {
         j["m_Buildings"][0]["m_Size"] = {1, -2, 3};
       },
       "m_Buildings[0].m_Size: expected a number from"},
      {"StageScenery", [](json& j) { j["m_FogBankOpacity"] = 1.5; }, "m_FogBankOpacity: expected a number from"},
      {"StageScenery", [](json& j) { j.erase("m_FinishSquareCount"); }, "m_FinishSquareCount: missing key"},
      {"StageLayout",
       [](json& j) {
         j["m_GoalCameraForward"] = {0, 0, 0};
       },
       "m_GoalCameraForward: expected a direction"},
      {"WallEffects", [](json& j) { j.erase("WallHitParticle"); }, "Tuning/WallEffects.json: WallHitParticle"},
      {"WallEffects",
       [](json& j) {
         // The nested braces build an array holding one pair, [[0, -4]], so the negative value
         // sits at Bursts[0][1], the path the message must give.
         j["WallBreakParticle"]["Bursts"] = {{0, -4}};
       },
       "WallBreakParticle.Bursts[0][1]: expected a whole number"},
  };
  for (const Case& c : cases) {
    // A new folder for each case keeps one case's edit from reaching the next.
    const testsupport::TempDir temp;
    const fs::path& dir = temp.Path();
    fs::create_directories(dir / "Tuning");
    // All five tables are copied, including BreakableWall, which no case edits, so the edited
    // table is the only one here that differs from the shipped set.
    for (const char* t : {"StageLayout", "QuizGate", "StageScenery", "WallEffects", "BreakableWall"})
      fs::copy_file(fs::path(QR_CONTENT_DIR) / "Tuning" / (std::string(t) + ".json"),
                    dir / "Tuning" / (std::string(t) + ".json"));
    const fs::path file = dir / "Tuning" / (std::string(c.Table) + ".json");
    json j = json::parse(std::ifstream(file));
    c.Break(j);
    // The unnamed stream is flushed and closed at the end of this statement, so the check below
    // reads the whole file; a named stream could still hold buffered text.
    std::ofstream(file) << j.dump();
    std::ostringstream out;
    // EXPECT rather than ASSERT lets the remaining cases run after a failure.
    EXPECT_FALSE(app::CheckStageContent(dir.string(), out)) << c.Expect;
    EXPECT_NE(out.str().find(c.Expect), std::string::npos) << out.str();
  }
}

}  // namespace
