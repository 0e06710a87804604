// How a label breaks into lines: at '\n' always, and with word wrap between
// words where a line would leave its width (a word wider than the width stays
// whole). Laying out again into the same storage gives the same lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace {

using engine::Font;
using engine::Text;

TEST(TextLines, BreakAtNewlinesAndWrapBetweenWords) {
  const std::shared_ptr<Font> font = Font::Default();
  ASSERT_TRUE(font);
  const float size = 32.f;
  // Just wide enough for "aaa bbb".
  const float width = font->LayoutLine("aaa bbb", size, nullptr) + 0.5f;
  struct Case {
    const char* Text;
    bool Wrap;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {"aaa bbb ccc", false, {"aaa bbb ccc"}},
      {"aaa bbb ccc", true, {"aaa bbb", "ccc"}},
      {"aaa\nbbb", false, {"aaa", "bbb"}},
      {"aaa\n", false, {"aaa"}},
      {"\n", false, {""}},
      {"aaa\n\nbbb", true, {"aaa", "", "bbb"}},
      {"aaa bbb ccc ddd eee", true, {"aaa bbb", "ccc ddd", "eee"}},
      {"aaa   bbb\tccc", true, {"aaa bbb", "ccc"}},               // runs of white space count as one gap
      {"aaaaaaaaaaaaaaaa bb", true, {"aaaaaaaaaaaaaaaa", "bb"}},  // a long word stays whole
      {"aaa bbb", true, {"aaa bbb"}},
      {"aaa bbb ccc\nddd eee fff", true, {"aaa bbb", "ccc", "ddd eee", "fff"}},
  };
  Text text;
  std::vector<std::string> reused = {"left over", "from", "before", "x", "y", "z"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    text.SetText(c.Text);
    text.SetWordWrap(c.Wrap);
    EXPECT_EQ(text.Lines(*font, size, width), c.Lines);
    text.LinesInto(*font, size, width, reused);
    EXPECT_EQ(reused, c.Lines);
  }
}

TEST(TextLines, ALongWordBreaksBetweenCharactersWhenAskedAndEveryLineFits) {
  const std::shared_ptr<Font> font = Font::Default();
  ASSERT_TRUE(font);
  const float size = 32.f;
  const float width = font->LayoutLine("aaaa", size, nullptr) + 0.5f;
  struct Case {
    const char* Text;
    std::vector<std::string> Lines;
  };
  const Case cases[] = {
      {"aaaaaaaaaa a", {"aaaa", "aaaa", "aa a"}},
      {"bb aaaaaaaaa", {"bb", "aaaa", "aaaa", "a"}},
      {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
       {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", "\xc3\xa9"}},  // never inside a character
      {"aaaa", {"aaaa"}},
  };
  Text text;
  text.SetWordWrap(true);
  text.SetBreakLongWords(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    text.SetText(c.Text);
    const std::vector<std::string> lines = text.Lines(*font, size, width);
    EXPECT_EQ(lines, c.Lines);
    for (const std::string& line : lines) EXPECT_LE(font->LayoutLine(line, size, nullptr), width) << line;
  }
  // A line narrower than one character still ends: one character a line.
  text.SetText("aaa");
  EXPECT_EQ(text.Lines(*font, size, 1.f), (std::vector<std::string>{"a", "a", "a"}));
}

}  // namespace
