/*
 * Runs ParseHtmlColor over a table of colour texts and checks both its verdict and the four
 * components it leaves behind, for refused texts too.
 */
#include <gtest/gtest.h>

#include "engine/resources/HtmlColor.h"

namespace {
struct ColorCase {
  const char* text;
  bool parses;
  glm::vec4 expected;
};
}  // namespace

TEST(HtmlColorTest, ParsesHexFormsAndNamesAndRejectsTheRest) {
  // A short form doubles each digit, so the 8 in #0F08 is alpha 0x88, or 136 / 255. Without alpha
  // digits the colour is opaque. Names ignore case, but a trailing space is enough to refuse one.
  const ColorCase cases[] = {
      {"#FF0000", true, {1, 0, 0, 1}},
      {"#ff0000", true, {1, 0, 0, 1}},
      {"#F00", true, {1, 0, 0, 1}},
      {"#0F08", true, {0, 1, 0, 0x88 / 255.f}},
      {"#00FF0080", true, {0, 1, 0, 0x80 / 255.f}},
      {"#336699", true, {0x33 / 255.f, 0x66 / 255.f, 0x99 / 255.f, 1}},
      {"red", true, {1, 0, 0, 1}},
      {"RebeccaPurple", true, {0x66 / 255.f, 0x33 / 255.f, 0x99 / 255.f, 1}},
      {"LIGHTGOLDENRODYELLOW", true, {0xFA / 255.f, 0xFA / 255.f, 0xD2 / 255.f, 1}},
      {"aliceblue", true, {0xF0 / 255.f, 0xF8 / 255.f, 1, 1}},
      {"yellowgreen", true, {0x9A / 255.f, 0xCD / 255.f, 0x32 / 255.f, 1}},
      {"grey", true, {0x80 / 255.f, 0x80 / 255.f, 0x80 / 255.f, 1}},
      {"", false, {0, 0, 0, 0}},
      {"#", false, {0, 0, 0, 0}},
      {"#12345", false, {0, 0, 0, 0}},
      {"#GG0000", false, {0, 0, 0, 0}},
      {"FF0000", false, {0, 0, 0, 0}},
      {"red ", false, {0, 0, 0, 0}},
      {"transparent", false, {0, 0, 0, 0}},
      {"#FF0000FF00", false, {0, 0, 0, 0}},
      {"notacolour", false, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Starts at a value that no row expects, so a refused text passes only if the parser itself
    // sets the colour to zeros.
    glm::vec4 color(0.5f);
    EXPECT_EQ(engine::ParseHtmlColor(c.text, color), c.parses) << c.text;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(color[k], c.expected[k], 1e-6f) << c.text << " component " << k;
  }
}
