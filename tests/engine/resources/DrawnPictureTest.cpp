// Pictures drawn from the picture catalogue: the same bytes every time and on
// any thread, the order in which a picture is found (file, then catalogue
// entry, then nothing), and text kept inside its margin.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Picture.h"
#include "engine/resources/PictureCatalogue.h"
#include "engine/resources/PicturePainter.h"
#include "engine/resources/Resources.h"
#include "support/TempDir.h"

using engine::PicturePainter;
using engine::PictureRecipe;
using engine::Resources;

namespace {

PictureRecipe Recipe(std::string name, std::string text, std::string style = "card", int32_t w = 256, int32_t h = 192) {
  PictureRecipe r;
  r.Name = std::move(name);
  r.Text = std::move(text);
  r.Style = std::move(style);
  r.Width = w;
  r.Height = h;
  r.Background = {1.f, 0.9f, 0.5f, 1.f};
  r.Foreground = {0.2f, 0.1f, 0.f, 1.f};
  if (r.Style == "badge") r.Icon = "tick";
  return r;
}

class DrawnPictureTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Resources::ClearAddedPictures();
    Resources::ResetRoots();
  }
  testsupport::TempDir m_Dir;
};

}  // namespace

TEST_F(DrawnPictureTest, EveryStyleDrawsTheSameBytesWithAnyPainterOnAnyThread) {
  PicturePainter a, b;
  ASSERT_TRUE(a.LoadFile(Resources::DEFAULT_PICTURE_FONT));
  ASSERT_TRUE(b.LoadFile(Resources::DEFAULT_PICTURE_FONT));
  const PictureRecipe recipes[] = {
      Recipe("card", "Which planet is the largest?"),
      Recipe("label", "STAGE CLEAR!", "label"),
      Recipe("badge", "CORRECT!", "badge"),
      Recipe("backdrop", "LOADING...", "backdrop"),
      Recipe("flash", "", "flash"),
      Recipe("gem", "", "gem"),
      Recipe("accents", "Ça coûte 5 € à Zürich"),
  };
  for (const PictureRecipe& r : recipes) {
    const auto first = a.Paint(r);
    ASSERT_EQ(first.size(), size_t(r.Width) * r.Height * 4) << r.Name;
    EXPECT_EQ(first, b.Paint(r)) << r.Name << ": a second painter";
    EXPECT_EQ(first, a.Paint(r)) << r.Name << ": a second time";
    // Drawn on a background worker, as the game loads it.
    Resources::AddPictureRecipe(r);
    const auto loaded = Resources::ReadPicture("Graphics/" + r.Name);
    ASSERT_TRUE(loaded) << r.Name;
    EXPECT_EQ(loaded->Pixels(), first) << r.Name << ": on a worker";
    EXPECT_EQ(loaded->DrawnText(), r.Text);
  }
  // Text makes a difference (the card is not blank).
  EXPECT_NE(a.Paint(recipes[0]), a.Paint(Recipe("card", "")));
}

TEST_F(DrawnPictureTest, AFileWinsOverItsEntryAndAnEntryOverNothing) {
  m_Dir.Write("Graphics/pictures.json", R"({"Pictures": [
      {"Name": "both", "Text": "from text", "Width": 64, "Height": 32},
      {"Name": "text_only", "Text": "from text", "Width": 64, "Height": 32},
      {"Name": "bad_size", "Text": "x", "Width": 4}]})");
  engine::Picture(2, 2, std::vector<uint8_t>(16, 200)).SavePng(m_Dir.File("Graphics/both.png"));
  Resources::SetRoots({m_Dir.Str()});

  const auto file = Resources::ReadPicture("Graphics/both");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Width(), 2);
  EXPECT_EQ(file->DrawnText(), "");
  EXPECT_EQ(Resources::DrawnPictureRecipe("Graphics/both"), nullptr);

  const auto drawn = Resources::ReadPicture("Graphics/text_only");
  ASSERT_TRUE(drawn);
  EXPECT_EQ(drawn->Width(), 64);
  EXPECT_EQ(drawn->Height(), 32);
  EXPECT_EQ(drawn->DrawnText(), "from text");

  EXPECT_EQ(Resources::ReadPicture("Graphics/none"), nullptr);
  // A bad entry is named and left out; the rest of the catalogue stays.
  EXPECT_EQ(Resources::ReadPicture("Graphics/bad_size"), nullptr);
  ASSERT_EQ(Resources::CatalogueProblems().size(), 1u);
  EXPECT_NE(Resources::CatalogueProblems()[0].Position.find("bad_size"), std::string::npos);
  // An entry added at run time is found like the catalogue's own; a file still wins.
  Resources::AddPictureRecipe(Recipe("both", "added"));
  EXPECT_EQ(Resources::ReadPicture("Graphics/both")->Width(), 2);
  Resources::AddPictureRecipe(Recipe("added", "added"));
  EXPECT_EQ(Resources::ReadPicture("Graphics/added")->DrawnText(), "added");
}

TEST_F(DrawnPictureTest, TextStaysInsideAMarginAndUnderItsCap) {
  PicturePainter painter;
  ASSERT_TRUE(painter.LoadFile(Resources::DEFAULT_PICTURE_FONT));
  const std::string texts[] = {"4", "Mount Kilimanjaro", "Which gas do plants take in from the air to make food?",
                               "WWWWWWWW", "H₂O"};
  for (const std::string& text : texts)
    for (const auto& [w, h] : {std::pair{512, 384}, std::pair{1024, 384}}) {
      const PictureRecipe r = Recipe("t", text, "card", w, h);
      const float drawn = painter.TextHeight(r);
      ASSERT_GT(drawn, 0.f) << text;
      // The largest size that fits: one 1 % larger does not (capped there, the text comes back smaller).
      PictureRecipe larger = r;
      larger.TextHeightCap = drawn * 1.01f;
      if (drawn < 0.55f * float(h) * 0.99f) {
        EXPECT_LT(painter.TextHeight(larger), drawn * 1.01f) << text << " fits larger than drawn";
      }
      const auto with = painter.Paint(r), without = painter.Paint(Recipe("t", "", "card", w, h));
      const int32_t margin = int32_t(0.08f * float(std::min(w, h)));
      int32_t changed = 0;
      for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
          const size_t i = (size_t(y) * w + x) * 4;
          if (std::equal(&with[i], &with[i] + 4, &without[i])) continue;
          ++changed;
          EXPECT_TRUE(x >= margin && y >= margin && x < w - margin && y < h - margin)
              << text << " reaches the edge at " << x << "," << y;
          if (::testing::Test::HasFailure()) return;
        }
      EXPECT_GT(changed, 0) << text;
    }
  // A cap draws the text smaller, never larger.
  PictureRecipe big = Recipe("t", "4", "card", 512, 384);
  const float natural = painter.TextHeight(big);
  big.TextHeightCap = natural * 0.5f;
  EXPECT_LE(painter.TextHeight(big), natural * 0.5f);
  big.TextHeightCap = natural * 2.f;
  EXPECT_EQ(painter.TextHeight(big), natural);
  // Too much text for the picture does not count as fitting.
  EXPECT_EQ(painter.TextHeight(Recipe("t", std::string(2000, 'x'), "card", 512, 384)), 0.f);
}

namespace {

// The words of a line (a mark standing apart, like the "?" of "paint ?", is no word).
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  auto flush = [&] {
    if (word.find_first_not_of("?!:;.,") != std::string::npos) words.push_back(word);
    word.clear();
  };
  for (char c : line)
    if (c == ' ')
      flush();
    else
      word += c;
  flush();
  return words;
}

// Characters, not bytes.
size_t Length(const std::string& word) {
  return size_t(std::count_if(word.begin(), word.end(), [](char c) { return ((unsigned char)c & 0xC0) != 0x80; }));
}

}  // namespace

TEST_F(DrawnPictureTest, AMarkOrAShortWordNeverStandsAloneOnALineOfAQuestion) {
  const auto painter = Resources::Painter();
  ASSERT_TRUE(painter);
  auto check = [&](const PictureRecipe& r) {
    const std::vector<std::string> lines = painter->TextLines(r);
    for (size_t k = 0; k < lines.size(); ++k) {
      const std::vector<std::string> words = Words(lines[k]);
      EXPECT_FALSE(words.empty()) << r.Name << ": \"" << r.Text << "\" has a line of marks only";
      if (k > 0 && k + 1 == lines.size() && words.size() == 1) {
        EXPECT_GT(Length(words[0]), PicturePainter::SHORT_WORD)
            << r.Name << ": \"" << r.Text << "\" ends with \"" << lines[k] << "\" alone";
      }
    }
    return lines.size();
  };
  // Texts that wrapped so on a question's picture: a lone "?" after a space, a short last word.
  for (const char* text :
       {"537 − 482 = ?", "3/4 + 1/8 = ?", "50% of 120 = ?", "Which planet is farthest from the Sun?"})
    check(Recipe("made", text, "card", 1024, 384));
  // Every question that ships.
  int32_t wrapped = 0;
  for (const auto& [name, recipe] : Resources::Catalogue().Entries())
    if (name.rfind("question_", 0) == 0 && recipe.Style == "card" && check(recipe) > 1) ++wrapped;
  EXPECT_GT(wrapped, 100);
}

TEST_F(DrawnPictureTest, OutlinedTextIsRingedAsWideAboveAsBeside) {
  // A label's text is filled with its foreground and ringed with its background
  // by a square brush (the shadow falls below and to the right, so the margin
  // above and to the left of the fill is the ring's alone).
  PicturePainter painter;
  ASSERT_TRUE(painter.LoadFile(Resources::DEFAULT_PICTURE_FONT));
  for (const char* text : {"-", "I"}) {
    const PictureRecipe r = Recipe("label", text, "label");
    const auto px = painter.Paint(r);
    int fillTop = r.Height, fillLeft = r.Width, anyTop = r.Height, anyLeft = r.Width;
    for (int32_t y = 0; y < r.Height; ++y)
      for (int32_t x = 0; x < r.Width; ++x) {
        const uint8_t* p = &px[(size_t(y) * r.Width + x) * 4];
        if (p[3] < 200) continue;  // clear, or the shadow alone
        anyTop = std::min(anyTop, y);
        anyLeft = std::min(anyLeft, x);
        if (p[0] < 100 && p[1] < 100) {  // the dark fill, not the light ring
          fillTop = std::min(fillTop, y);
          fillLeft = std::min(fillLeft, x);
        }
      }
    ASSERT_LT(fillTop, r.Height) << text << ": the text is drawn";
    const int above = fillTop - anyTop, beside = fillLeft - anyLeft;
    EXPECT_GE(above, 2) << text;
    EXPECT_GE(beside, 2) << text;
    EXPECT_NEAR(above, beside, 1) << text;
  }
}
