// --check-content for the interface's layout table: the shipped one passes,
// and each kind of authoring mistake is reported with the key it concerns.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/scenes/UiContent.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Runs the layout check on a temporary content folder holding a copy of the picture manifest and a
// layout kept in memory as JSON. SetUp loads the real layout into m_Layout; a test edits it, and
// Check writes it out, runs the check and hands back the report. The result comes through ok, so
// Check must run before ok is read.
class UiContentCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(m_Dir / "Tuning");
    fs::create_directories(m_Dir / "Graphics");
    fs::copy_file(fs::path(QR_SOURCE_CONTENT) / "Graphics" / "pictures.json", m_Dir / "Graphics" / "pictures.json");
    std::ifstream in(fs::path(QR_SOURCE_CONTENT) / "Tuning" / "UiLayout.json");
    m_Layout = nlohmann::json::parse(in);
  }
  // Writes the layout, runs the check; returns its report (ok set to the result).
  std::string Check(bool& ok) {
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the check opens it.
    std::ofstream(m_Dir / "Tuning" / "UiLayout.json") << m_Layout.dump(1);
    std::ostringstream out;
    ok = app::CheckUiContent(m_Dir.string(), out);
    return out.str();
  }
  testsupport::TempDir m_Temp;
  // Initialised from m_Temp, so it must stay declared after it.
  const fs::path m_Dir = m_Temp.Path();
  nlohmann::json m_Layout;
};

TEST_F(UiContentCheck, TheShippedLayoutPasses) {
  bool ok = false;
  EXPECT_EQ(Check(ok), "");
  EXPECT_TRUE(ok);
}

TEST_F(UiContentCheck, EachMistakeIsNamed) {
  struct Case {
    const char* name;
    std::function<void(nlohmann::json&)> change;
    const char* expect;
  } cases[] = {
      {"missing rectangle", [](nlohmann::json& j) { j["Rects"].erase("Title"); },
       "Tuning/UiLayout.json: Rects.Title: missing key"},
      {"short anchor",
       [](nlohmann::json& j) {
         // The braces make a JSON array of two numbers, [0, 1], where four are expected.
         j["Rects"]["Clear"]["Anchor"] = {0, 1};
       },
       "Rects.Clear.Anchor: expected 4 numbers"},
      {"bad colour", [](nlohmann::json& j) { j["Colors"]["HudText"] = "white-ish"; }, "Colors.HudText"},
      {"zero font size", [](nlohmann::json& j) { j["FontSizes"]["Hud"] = 0; },
       "FontSizes.Hud: expected a number from 4 to 200"},
      {"text for a number", [](nlohmann::json& j) { j["AnswerDisplayTime"] = "one"; },
       "AnswerDisplayTime: expected a number above 0"},
      {"pop that shrinks", [](nlohmann::json& j) { j["HudPopScale"] = 0.5; }, "HudPopScale"},
      {"zero resolution",
       [](nlohmann::json& j) {
         j["DesignResolution"] = {0, 960};
       },
       "DesignResolution"},
      {"match out of range", [](nlohmann::json& j) { j["HeightMatch"] = 2; }, "HeightMatch"},
      {"number beyond float", [](nlohmann::json& j) { j["SideSpeedStep"] = 1e300; }, "SideSpeedStep"},
  };
  // Each case starts from this copy; otherwise the erased Title would still be reported in the
  // cases after it.
  const nlohmann::json shipped = m_Layout;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_Layout = shipped;
    c.change(m_Layout);
    // Starts opposite to the expected result, so a check that left it alone would fail the test.
    bool ok = true;
    const std::string report = Check(ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(report.find(c.expect), std::string::npos) << report;
  }
}

TEST_F(UiContentCheck, BrokenJsonAndAMissingPictureAreReported) {
  // Written directly, because Check would overwrite the broken text with m_Layout.
  std::ofstream(m_Dir / "Tuning" / "UiLayout.json") << "{\"Rects\": ";
  std::ostringstream out;
  EXPECT_FALSE(app::CheckUiContent(m_Dir.string(), out));
  EXPECT_NE(out.str().find("Tuning/UiLayout.json: line 1, column "), std::string::npos) << out.str();

  bool ok = true;
  nlohmann::json manifest;
  std::ifstream(m_Dir / "Graphics" / "pictures.json") >> manifest;
  auto& list = manifest["Pictures"];
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]["Name"] == "ui_wrong") list.erase(i);
  std::ofstream(m_Dir / "Graphics" / "pictures.json") << manifest.dump();
  // Check also puts the intact layout back over the broken one, so the report can get as far as
  // the picture removed from the manifest.
  EXPECT_NE(Check(ok).find("\"Graphics/ui_wrong\" is not listed"), std::string::npos);
  EXPECT_FALSE(ok);
}

}  // namespace
