#pragma once
// Paints a picture from a short description (PictureRecipe) with a TrueType
// font: the pictures of the game's picture catalogue that have no file. Styles:
//   card      (default) a rounded card in the background colour with a border,
//             and the text word-wrapped and centred in the largest size that
//             fits inside the border (questions, answers, buttons)
// Wrapping never starts a line with a mark that stands apart ("paint ?"
// keeps its "?"), and a short word (SHORT_WORD letters or fewer, marks aside)
// never stands alone on the last line: the word before it comes down with it.
//   label     outlined text on a transparent picture: fill Foreground, outline
//             Background (the title, the prompt, the clear caption)
//   badge     a round badge in Background with a white tick or cross (Icon),
//             and the outlined text under it (the answer feedback)
//   backdrop  a vertical gradient from Background (top) to Foreground
//             (bottom) with soft rings, and the text (if any) in white
//   flash     a radial glow with rays in Background, fading to transparent
//   gem       a cut gem in Background outlined in Foreground (the diamond icon)
// Text is UTF-8; characters the font lacks draw as its missing-glyph box.
// Output is 8-bit RGBA rows, top first, straight alpha. Paint is a pure
// function of the recipe and the font: the same bytes on every run. A loaded
// painter is only read, so any number of threads may paint with it at once.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace engine {

struct PictureRecipe {
  std::string Name;
  std::string Text;
  glm::vec4 Background{1.f};
  glm::vec4 Foreground{0.f, 0.f, 0.f, 1.f};
  int32_t Width = 512;
  int32_t Height = 384;
  std::string Style = "card";
  std::string Icon;  // badge: "tick" or "cross"
  // When above 0, the text is drawn no taller than this (pixels): pictures
  // shown side by side share one size this way.
  float TextHeightCap = 0.f;
};

class PicturePainter {
 public:
  // Text smaller than this share of the largest size its style draws text at
  // (a card: 0.55 of the picture's height) counts as not fitting: it could
  // not be read on a phone.
  static constexpr float MIN_TEXT_HEIGHT_SHARE = 0.2f;
  // The longest word (in characters, marks aside) that wrapping keeps from
  // standing alone on a last line.
  static constexpr size_t SHORT_WORD = 4;

  // The styles and icons Paint understands.
  static bool IsKnownStyle(const std::string& style);
  static bool IsKnownIcon(const std::string& icon);

  // False when the file cannot be read or is not a font.
  bool LoadFile(const std::string& path);
  bool IsLoaded() const { return m_Font != nullptr; }

  std::vector<uint8_t> Paint(const PictureRecipe& recipe) const;
  // The height the recipe's text is drawn at (its cap applied), or 0 when it
  // has no text or does not fit its box at MIN_TEXT_HEIGHT_SHARE of its
  // style's largest size.
  float TextHeight(const PictureRecipe& recipe) const;
  // The lines the recipe's text is drawn in (UTF-8, its cap applied); none
  // when it has no text.
  std::vector<std::string> TextLines(const PictureRecipe& recipe) const;
  // Whether the text fits its box at the smallest legible size (one layout,
  // much cheaper than TextHeight; true for a picture without text).
  bool IsLegible(const PictureRecipe& recipe) const;

 private:
  struct Fit {
    float PixelHeight = 0.f, Scale = 0.f;
    std::vector<std::u32string> Lines;
    bool Fits = false;
  };
  struct TextBox {
    float X0 = 0.f, Y0 = 0.f, X1 = 0.f, Y1 = 0.f, MaxPixelHeight = 0.f;
  };
  static TextBox BoxOf(const PictureRecipe& recipe);
  Fit FitText(const std::u32string& text, const TextBox& box, float cap, float minHeight) const;
  // Lays text out at pixelHeight into fit; true when it fits the box.
  bool FitsAt(const std::u32string& text, const TextBox& box, float pixelHeight, Fit& fit) const;
  std::vector<std::u32string> Wrap(const std::u32string& text, float scale, float maxWidth) const;
  // Coverage (0..1, w x h) of the text wrapped and centred in box at the
  // largest size up to its MaxPixelHeight (and cap) that fits.
  std::vector<float> TextCoverage(const std::u32string& text, int32_t w, int32_t h, const TextBox& box,
                                  float cap) const;
  static std::u32string Decode(const std::string& utf8);
  float LineWidth(const std::u32string& line, float scale) const;

  // Advance and kerning of the common characters, looked up once at load
  // (the font's own tables are slow to search), in font units.
  static constexpr char32_t TABLE_CHARS = 0x250;  // Latin up to Latin Extended-B
  static constexpr char32_t KERN_FIRST = 32, KERN_LAST = 126;
  float Advance(char32_t c) const;
  float Kern(char32_t a, char32_t b) const;
  std::vector<float> m_Advances;
  std::vector<float> m_Kerns;

  std::vector<unsigned char> m_FontData;
  struct FontInfo;
  std::shared_ptr<FontInfo> m_Font;
};

}  // namespace engine
