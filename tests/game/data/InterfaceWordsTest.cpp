// The interface's words: the language from a code or the locale, the lookup's
// fallbacks, and the pictures drawn from text taking their words from the table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/data/InterfaceWords.h"
#include "support/TempDir.h"

using game::InterfaceWords;

namespace {
class InterfaceWordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Dir.Write("Strings/en.json", R"({"ui_x": "PLAY", "only_en": "English only"})");
    m_Dir.Write("Strings/fr.json", R"({"ui_x": "JOUER", "bad": 3})");
    m_Dir.Write("Graphics/pictures.json", R"({"Pictures": [{"Name": "ui_x", "Text": "PLAY", "Style": "label"}]})");
    engine::Resources::SetRoots({m_Dir.Str()});
  }
  void TearDown() override {
    unsetenv("LC_ALL");
    engine::Resources::SetDrawnTextSource(nullptr);
    engine::Resources::ResetRoots();
    InterfaceWords::Choose("en");
  }
  testsupport::TempDir m_Dir;
};
}  // namespace

TEST(InterfaceWords, TheLanguageOfALocaleIsItsLeadingLetters) {
  const std::pair<const char*, const char*> cases[] = {
      {"fr_FR.UTF-8", "fr"}, {"en_GB", "en"}, {"de", "de"}, {"C", ""}, {"POSIX", ""}, {"", ""}, {"C.UTF-8", ""},
  };
  for (const auto& [locale, code] : cases) EXPECT_EQ(InterfaceWords::LanguageOfLocale(locale), code) << locale;
}

TEST_F(InterfaceWordsTest, AWordComesFromTheLanguageThenEnglishThenTheFallback) {
  engine::LogCapture log;
  EXPECT_EQ(InterfaceWords::Choose("fr"), "fr");
  EXPECT_EQ(InterfaceWords::Get("ui_x", "?"), "JOUER");
  EXPECT_EQ(InterfaceWords::Get("only_en", "?"), "English only");
  EXPECT_EQ(InterfaceWords::Get("nowhere", "fallback"), "fallback");
  // What is wrong with a table is kept for the error panel, naming the file.
  EXPECT_EQ(InterfaceWords::ProblemLines(), std::vector<std::string>{"Strings/fr.json: bad: expected a text, found 3"});
  // The picture drawn from the catalogue shows the chosen language's word.
  EXPECT_EQ(engine::Resources::ReadPicture("Graphics/ui_x")->DrawnText(), "JOUER");

  // A language without a table: English, with a warning when it was asked for by name.
  EXPECT_EQ(InterfaceWords::Choose("xx"), "en");
  EXPECT_EQ(log.CountContaining("\"xx\""), 1);
  EXPECT_EQ(engine::Resources::ReadPicture("Graphics/ui_x")->DrawnText(), "PLAY");
  // No code: the locale decides.
  setenv("LC_ALL", "fr_CA.UTF-8", 1);
  EXPECT_EQ(InterfaceWords::Choose(""), "fr");
}

TEST(InterfaceWords, FillPutsEachNamedValueAtItsPlaceholder) {
  const std::vector<std::pair<std::string, std::string>> values = {{"right", "2"}, {"gates", "3"}};
  const std::pair<const char*, const char*> cases[] = {
      {"RIGHT FIRST TIME {right}/{gates}", "RIGHT FIRST TIME 2/3"},
      {"{gates} : {right} {right}", "3 : 2 2"},
      {"{other} {right", "{other} {right"},  // unknown or unclosed: left as written
      {"", ""},
      {"{}{right}}", "{}2}"},
  };
  for (const auto& [pattern, filled] : cases) EXPECT_EQ(InterfaceWords::Fill(pattern, values), filled) << pattern;
}

TEST_F(InterfaceWordsTest, ATranslationNamesTheNumbersItsEnglishWordNames) {
  m_Dir.Write("Strings/en.json", R"j({"gates": "RIGHT {right}/{gates}", "plain": "PLAY", "more": "({count} more)"})j");
  m_Dir.Write("Strings/fr.json", R"j({"gates": "JUSTES {right}", "plain": "JOUER {x}", "more": "({count} de plus)"})j");
  InterfaceWords::Choose("fr");
  EXPECT_EQ(InterfaceWords::ProblemLines(),
            (std::vector<std::string>{
                "Strings/fr.json: gates: expected the placeholders of the English word ({gates}, {right})",
                "Strings/fr.json: plain: expected the placeholders of the English word (none)"}));
  EXPECT_TRUE(InterfaceWords::HasEnglish("more"));
  EXPECT_FALSE(InterfaceWords::HasEnglish("nowhere"));
}
