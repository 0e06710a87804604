/*
 * Bakes a TrueType file into one atlas picture and a table of glyph metrics, then lays text out
 * from that table. LoadFile does the costly work at a single fixed height; LayoutLine and the
 * metric getters scale the stored numbers to the requested size, so a new size needs no new atlas.
 * Decode keeps every code point inside the baked range, which lets LayoutLine index the table
 * without a check of its own.
 */
#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include "engine/core/FileText.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr int ATLAS = 1024;  // holds every glyph at BAKE_PIXEL_HEIGHT

// Latin-1 code points from UTF-8; anything else becomes '?'.
std::vector<int> Decode(const std::string& s) {
  std::vector<int> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int cp = '?';
    size_t len = 1;
    if (c < 0x80) {
      cp = c;
    } else if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
      // The bytes C3 A9 give (3 << 6) | 0x29 = 233.
      cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
      len = 2;
    } else if ((c & 0xF0) == 0xE0) {
      // The whole sequence is skipped, so one character gives one '?' instead of three.
      len = 3;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
    }
    if (cp < Font::FIRST_CHAR || cp >= Font::FIRST_CHAR + Font::CHAR_COUNT) cp = '?';
    out.push_back(cp);
    i += len;
  }
  return out;
}
}  // namespace

std::shared_ptr<Font> Font::LoadFile(const std::string& path) {
  const FileText::Result file = FileText::Read(path);
  std::vector<unsigned char> ttf;
  if (file.Text) ttf.assign(file.Text->begin(), file.Text->end());
  stbtt_fontinfo info;
  if (ttf.empty() || stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0)) == 0) {
    Log::Warning("Font not loaded: " + path);
    return nullptr;
  }
  std::vector<unsigned char> coverage(size_t(ATLAS) * ATLAS);
  std::vector<stbtt_bakedchar> chars(CHAR_COUNT);
  int rows = stbtt_BakeFontBitmap(ttf.data(), 0, BAKE_PIXEL_HEIGHT, coverage.data(), ATLAS, ATLAS, FIRST_CHAR,
                                  CHAR_COUNT, chars.data());
  if (rows <= 0) {  // negative: not every glyph fitted in the atlas
    Log::Warning("Font not loaded: " + path);
    return nullptr;
  }
  auto font = std::make_shared<Font>();
  std::vector<uint8_t> rgba(size_t(ATLAS) * ATLAS * 4, 255);
  // The fill already made every pixel white, so only the alpha byte is written.
  for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
  font->m_Atlas = std::make_shared<Picture>(ATLAS, ATLAS, std::move(rgba));
  for (int i = 0; i < CHAR_COUNT; ++i) {
    const stbtt_bakedchar& b = chars[size_t(i)];
    font->m_Chars[size_t(i)] = Baked{float(b.x0), float(b.y0), float(b.x1), float(b.y1), b.xoff, b.yoff, b.xadvance};
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  float scale = stbtt_ScaleForPixelHeight(&info, BAKE_PIXEL_HEIGHT);
  font->m_Ascent = ascent * scale;
  font->m_Descent = descent * scale;
  // Descent is negative, so subtracting it adds its depth: at scale 0.03, ascent 1900, descent
  // -500 and gap 0 give a line height of 72.
  font->m_LineHeight = (ascent - descent + gap) * scale;
  return font;
}

std::shared_ptr<Font> Font::Default() {
  // A failed load is kept as well: later calls return the same nullptr without trying again.
  static std::shared_ptr<Font> font = LoadFile(DEFAULT_FONT_PATH);
  return font;
}

float Font::LayoutLine(const std::string& utf8, float size, std::vector<GlyphQuad>* out) const {
  const float k = size / BAKE_PIXEL_HEIGHT;
  float pen = 0.f;
  for (int cp : Decode(utf8)) {
    const Baked& b = m_Chars[size_t(cp - FIRST_CHAR)];
    // A null out only measures. A glyph with an empty box, such as a space, adds no quad but still
    // moves the pen.
    if (out && b.X1 > b.X0) {
      GlyphQuad q;
      // Baked offsets run y-down from the baseline; the screen runs y-up.
      q.Min = glm::vec2(pen + b.XOff * k, -(b.YOff + (b.Y1 - b.Y0)) * k);
      q.Max = glm::vec2(pen + (b.XOff + (b.X1 - b.X0)) * k, -b.YOff * k);
      q.UvMin = glm::vec2(b.X0 / ATLAS, b.Y0 / ATLAS);
      q.UvMax = glm::vec2(b.X1 / ATLAS, b.Y1 / ATLAS);
      out->push_back(q);
    }
    pen += b.Advance * k;
  }
  return pen;
}

}  // namespace engine
