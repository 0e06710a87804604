/*
 * Lays out text in a TrueType font and draws pictures from recipes into RGBA bytes, all on the
 * CPU. LoadFile must succeed before text can be measured or drawn; without a font Paint still
 * draws the shapes. Text goes from Decode to FitText, which tries sizes through FitsAt and Wrap,
 * and then to TextCoverage, whose mask Paint blends over the shape of the style. BoxOf gives the
 * same text area to measuring and painting, so both agree on sizes and line breaks. Those methods
 * are const and share the font data and two width tables that LoadFile fills.
 */
#include "engine/resources/PicturePainter.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_truetype.h>
#include <glm/vec3.hpp>

#include "engine/core/FileText.h"

namespace engine {

// stb_truetype keeps a pointer into the font bytes instead of copying them, so m_FontData must
// stay alive and unchanged for as long as this is used.
struct PicturePainter::FontInfo {
  stbtt_fontinfo info;
};

// A file that cannot be read leaves an earlier font in place, but one that reads and is not a
// usable font drops the earlier font too, since its bytes have been replaced by then.
bool PicturePainter::LoadFile(const std::string& path) {
  const engine::FileText::Result file = engine::FileText::Read(path);
  if (!file.Text) return false;
  m_FontData.assign(file.Text->begin(), file.Text->end());
  auto font = std::make_shared<FontInfo>();
  const int offset = stbtt_GetFontOffsetForIndex(m_FontData.data(), 0);
  if (offset < 0 || stbtt_InitFont(&font->info, m_FontData.data(), offset) == 0) {
    m_FontData.clear();
    m_Font.reset();
    return false;
  }
  m_Font = std::move(font);
  // Advances and kerns are kept in unscaled font units, so one table serves every text size and
  // the caller multiplies by its scale. FitText measures the same characters at many sizes, which
  // is where the tables pay off.
  m_Advances.assign(TABLE_CHARS, 0.f);
  for (char32_t c = 0; c < TABLE_CHARS; ++c) {
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&m_Font->info, int(c), &advance, &lsb);
    m_Advances[c] = float(advance);
  }
  // A square table with one row for each left character and one column for each right one. Kern
  // repeats this index arithmetic, so the two must change together.
  const size_t n = KERN_LAST - KERN_FIRST + 1;
  m_Kerns.assign(n * n, 0.f);
  for (char32_t a = KERN_FIRST; a <= KERN_LAST; ++a)
    for (char32_t b = KERN_FIRST; b <= KERN_LAST; ++b)
      m_Kerns[(a - KERN_FIRST) * n + (b - KERN_FIRST)] =
          float(stbtt_GetCodepointKernAdvance(&m_Font->info, int(a), int(b)));
  return true;
}

// Characters beyond the table are asked of the font itself, which needs a loaded m_Font. The
// result is in font units.
float PicturePainter::Advance(char32_t c) const {
  if (c < m_Advances.size()) return m_Advances[c];
  int advance = 0, lsb = 0;
  stbtt_GetCodepointHMetrics(&m_Font->info, int(c), &advance, &lsb);
  return float(advance);
}

float PicturePainter::Kern(char32_t a, char32_t b) const {
  if (a >= KERN_FIRST && a <= KERN_LAST && b >= KERN_FIRST && b <= KERN_LAST)
    return m_Kerns[(a - KERN_FIRST) * (KERN_LAST - KERN_FIRST + 1) + (b - KERN_FIRST)];
  return float(stbtt_GetCodepointKernAdvance(&m_Font->info, int(a), int(b)));
}

// Turns UTF-8 into code points and never fails: a bad byte becomes U+FFFD and reading resumes at
// the very next byte, so one damaged character does not swallow the good ones after it. The bytes
// C3 A9 give one extra byte, then 3 shifted by 6 plus 0x29, which is U+00E9.
std::u32string PicturePainter::Decode(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const auto b = (unsigned char)utf8[i];
    const int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    char32_t cp = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    // A sequence cut off by the end of the text is refused here, before the loop below could read
    // past it.
    bool good = extra >= 0 && i + size_t(extra) < utf8.size();
    for (int k = 1; good && k <= extra; ++k) {
      const auto c = (unsigned char)utf8[i + size_t(k)];
      good = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    if (!good) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

// Adds up advances and the kerning between neighbours, with none after the last character.
// TextCoverage moves its pen by the same sums, which keeps the drawn line centred and inside the
// measured width.
float PicturePainter::LineWidth(const std::u32string& line, float scale) const {
  float x = 0.f;
  for (size_t i = 0; i < line.size(); ++i) {
    x += Advance(line[i]) * scale;
    if (i + 1 < line.size()) x += Kern(line[i], line[i + 1]) * scale;
  }
  return x;
}

// Fills each line with as many words as fit. Line breaks in the text count as plain spaces, so
// they force nothing. A word wider than maxWidth is not split but gets a line of its own, and the
// caller has to check the widths, as FitsAt does.
std::vector<std::u32string> PicturePainter::Wrap(const std::u32string& text, float scale, float maxWidth) const {
  auto isSpace = [](char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r'; };
  // A mark standing alone after a space ("... paint ?") goes with the word
  // before it: it never starts a line.
  auto isMark = [](char32_t c) {
    return c == U'?' || c == U'!' || c == U':' || c == U';' || c == U'.' || c == U',' || c == U'\u00BB';
  };
  std::vector<std::u32string> words;
  for (size_t i = 0; i < text.size();) {
    while (i < text.size() && isSpace(text[i])) ++i;
    size_t end = i;
    while (end < text.size() && !isSpace(text[end])) ++end;
    if (end == i) break;
    std::u32string word = text.substr(i, end - i);
    i = end;
    // Marks at the very start of the text have no word to join and become a word themselves.
    if (!words.empty() && std::all_of(word.begin(), word.end(), isMark))
      words.back() += U" " + word;
    else
      words.push_back(std::move(word));
  }
  std::vector<std::u32string> lines;
  std::vector<size_t> counts;  // the words on each line
  for (const std::u32string& word : words) {
    if (!lines.empty()) {
      std::u32string candidate = lines.back() + U" " + word;
      if (LineWidth(candidate, scale) <= maxWidth) {
        lines.back() = std::move(candidate);
        ++counts.back();
        continue;
      }
    }
    lines.push_back(word);
    counts.push_back(1);
  }
  // A short word alone on the last line takes the word before it along,
  // where the two fit and the line above keeps a word.
  const size_t n = lines.size();
  if (n >= 2 && counts[n - 1] == 1 && counts[n - 2] >= 2 &&
      size_t(std::count_if(lines[n - 1].begin(), lines[n - 1].end(),
                           [&](char32_t c) { return !isMark(c) && !isSpace(c); })) <= SHORT_WORD) {
    const size_t cut = lines[n - 2].rfind(U' ');
    std::u32string moved = lines[n - 2].substr(cut + 1) + U" " + lines[n - 1];
    if (LineWidth(moved, scale) <= maxWidth) {
      lines[n - 2].resize(cut);
      lines[n - 1] = std::move(moved);
    }
  }
  return lines;
}

// Paint draws a style missing from this list as a card, and BoxOf gives it the card's box. A new
// style needs an entry here as well as a branch in Paint, or its branch is never reached.
bool PicturePainter::IsKnownStyle(const std::string& style) {
  return style == "card" || style == "label" || style == "badge" || style == "backdrop" || style == "flash" ||
         style == "gem" || style == "star" || style == "hand";
}
// The empty name is valid and means no icon. Paint looks at the icon for the badge style alone.
bool PicturePainter::IsKnownIcon(const std::string& icon) { return icon.empty() || icon == "tick" || icon == "cross"; }

// The text area in pixels (left, top, right, bottom) and the largest text height tried in it.
// Callers take a largest height of 0 or less to mean that there is no text to lay out.
PicturePainter::TextBox PicturePainter::BoxOf(const PictureRecipe& pic) {
  const float w = float(pic.Width), h = float(pic.Height);
  if (pic.Style == "label") {
    const float pad = std::min(w, h) * 0.08f;
    return {pad, pad, w - pad, h - pad, h * 0.8f};
  }
  // The caption starts at 0.69 of the height because the badge's disc in Paint ends at 0.36 + 0.3
  // = 0.66 of it. Moving one means moving the other.
  if (pic.Style == "badge") return {w * 0.04f, h * 0.69f, w * 0.96f, h * 0.99f, h * 0.28f};
  if (pic.Style == "backdrop") return {w * 0.1f, h * 0.42f, w * 0.9f, h * 0.58f, h * 0.08f};
  if (pic.Style == "flash" || pic.Style == "gem" || pic.Style == "hand") return {};
  // The card: inside its border, clear of the rounded corners (at that inset
  // the corners' inner curve is already past the box).
  const float radius = std::min(w, h) * 0.12f, border = std::min(w, h) * 0.035f;
  // For a card of 512 by 384 the radius is 46.08 and the border 13.44, so the margin is 13.44 +
  // 18.43, about 31.9 pixels on each side.
  const float margin = border + radius * 0.4f;
  return {margin, margin, w - margin, h - margin, h * 0.55f};
}

// Lays the text out at one height and tells whether it stays inside the box. The size, scale and
// lines go into fit even when the answer is no, but fit.Fits is left for FitText to set.
bool PicturePainter::FitsAt(const std::u32string& text, const TextBox& box, float pixelHeight, Fit& fit) const {
  const float maxWidth = box.X1 - box.X0, maxHeight = box.Y1 - box.Y0;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&m_Font->info, &ascent, &descent, &gap);
  fit.PixelHeight = pixelHeight;
  fit.Scale = stbtt_ScaleForPixelHeight(&m_Font->info, pixelHeight);
  fit.Lines = Wrap(text, fit.Scale, maxWidth);
  float widest = 0.f;
  for (const auto& l : fit.Lines) widest = std::max(widest, LineWidth(l, fit.Scale));
  // The descent is negative in stb_truetype, so subtracting it adds the part below the baseline:
  // 800, -200 and a gap of 0 make a line of 1000 units.
  const float lineHeight = float(ascent - descent + gap) * fit.Scale;
  // The width test is still needed after wrapping, because a single word too wide for the box
  // comes back from Wrap unbroken.
  return widest <= maxWidth && lineHeight * float(fit.Lines.size()) <= maxHeight;
}

// Returns the layout at the size found. Where no tried size fits, it holds the last attempt, and
// where the search starts at 8 pixels or less it has no lines at all. A minHeight above the found
// size changes only Fits, not the layout.
PicturePainter::Fit PicturePainter::FitText(const std::u32string& text, const TextBox& box, float cap,
                                            float minHeight) const {
  Fit fit;
  // The largest size whose wrapped lines fit the box: steps of 6 % down, then
  // halving the gap to the last size that did not fit, four times (within
  // 0.4 %).
  const float start = cap > 0.f ? std::min(box.MaxPixelHeight, cap) : box.MaxPixelHeight;
  // No size fits at which the widest word is wider than the box: the steps
  // above that size are skipped (the same size is found, with fewer layouts).
  float widestWord = 0.f;  // at scale 1
  for (size_t i = 0; i < text.size();) {
    const size_t end = std::min(text.find_first_of(U" \t\n\r", i), text.size());
    // This is a lower bound: Wrap may glue a lone mark to a word and make it wider, and FitsAt
    // then refuses the size as usual.
    widestWord = std::max(widestWord, LineWidth(text.substr(i, end - i), 1.f));
    i = end + 1;
  }
  // With a thousandth to spare, so that rounding never skips a size that fits.
  const float unitScale = stbtt_ScaleForPixelHeight(&m_Font->info, 1.f);
  // Stepping by the same factor keeps the search on the same ladder of sizes. A word of 3000 units
  // at a unit scale of 0.001 is 300 pixels wide at height 100; in a box 200 wide, seven steps lead
  // to about 64.9, the first size not ruled out.
  float first = start;
  while (first > 8.f && widestWord * unitScale * first > (box.X1 - box.X0) * 1.001f) first *= 0.94f;
  for (float h = first; h > 8.f; h *= 0.94f) {
    if (!FitsAt(text, box, h, fit)) continue;
    float tooLarge = h / 0.94f;
    // Skipped when the starting size itself fits, since nothing larger is allowed. Otherwise, with
    // 94 fitting and 100 not, the first try is 97, and four halvings shrink the gap of 6 to 0.375.
    // Changing h is harmless because the outer loop is left right after.
    for (int k = 0; k < 4 && h < start; ++k) {
      const float middle = (h + tooLarge) * 0.5f;
      Fit larger;
      if (FitsAt(text, box, middle, larger)) {
        h = middle;
        fit = std::move(larger);
      } else {
        tooLarge = middle;
      }
    }
    fit.Fits = fit.PixelHeight >= minHeight;
    break;
  }
  return fit;
}

// One layout at the smallest accepted height answers the question without FitText's search. No
// font means no, while an empty text or a style without a text box has nothing to read and passes.
// TextHeightCap plays no part here.
bool PicturePainter::IsLegible(const PictureRecipe& recipe) const {
  if (!m_Font) return false;
  const std::u32string text = Decode(recipe.Text);
  const TextBox box = BoxOf(recipe);
  if (text.empty() || box.MaxPixelHeight <= 0.f) return true;
  Fit fit;
  return FitsAt(text, box, box.MaxPixelHeight * MIN_TEXT_HEIGHT_SHARE, fit);
}

// The height the text gets, or 0 when there is no font, no text, no text box, or no fitting size
// that reaches the minimum share of the box's largest height.
float PicturePainter::TextHeight(const PictureRecipe& recipe) const {
  if (!m_Font) return 0.f;
  const std::u32string text = Decode(recipe.Text);
  const TextBox box = BoxOf(recipe);
  if (text.empty() || box.MaxPixelHeight <= 0.f) return 0.f;
  const Fit fit = FitText(text, box, recipe.TextHeightCap, box.MaxPixelHeight * MIN_TEXT_HEIGHT_SHARE);
  return fit.Fits && !fit.Lines.empty() ? fit.PixelHeight : 0.f;
}

// Asks FitText with the same cap and no minimum, exactly as TextCoverage does, so the lines are
// those that get drawn even where the text is too small for IsLegible.
std::vector<std::string> PicturePainter::TextLines(const PictureRecipe& recipe) const {
  std::vector<std::string> out;
  const std::u32string text = m_Font ? Decode(recipe.Text) : std::u32string();
  const TextBox box = BoxOf(recipe);
  if (text.empty() || box.MaxPixelHeight <= 0.f) return out;
  for (const std::u32string& line : FitText(text, box, recipe.TextHeightCap, 0.f).Lines) {
    std::string utf8;
    for (char32_t c : line) {
      if (c < 0x80) {
        utf8 += char(c);
      } else if (c < 0x800) {
        utf8 += char(0xC0 | (c >> 6));
        utf8 += char(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        // The reverse of Decode, six bits to each following byte: U+20AC gives E2, 82, AC.
        utf8 += char(0xE0 | (c >> 12));
        utf8 += char(0x80 | ((c >> 6) & 0x3F));
        utf8 += char(0x80 | (c & 0x3F));
      } else {
        utf8 += char(0xF0 | (c >> 18));
        utf8 += char(0x80 | ((c >> 12) & 0x3F));
        utf8 += char(0x80 | ((c >> 6) & 0x3F));
        utf8 += char(0x80 | (c & 0x3F));
      }
    }
    out.push_back(std::move(utf8));
  }
  return out;
}

// One value from 0 to 1 for each pixel, row by row, telling how much of it the text covers. Colour
// comes later, so one mask can serve as fill and, once grown, as outline and shadow. A font must
// be loaded; Paint ensures this by leaving the text empty without one.
std::vector<float> PicturePainter::TextCoverage(const std::u32string& text, int32_t w, int32_t h, const TextBox& box,
                                                float cap) const {
  std::vector<float> cov(size_t(w) * h, 0.f);
  const float maxWidth = box.X1 - box.X0, maxHeight = box.Y1 - box.Y0;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&m_Font->info, &ascent, &descent, &gap);
  const Fit fit = FitText(text, box, cap, 0.f);
  const float scale = fit.Scale;
  const float lineHeight = float(ascent - descent + gap) * scale;
  // Half the free height goes above the block, then the ascent leads down to the first baseline.
  // Two lines of 60 in a box 200 high from 0, with an ascent of 48, start at 40 + 48 = 88, and the
  // second baseline is at 148.
  float baseline = box.Y0 + (maxHeight - lineHeight * float(fit.Lines.size())) * 0.5f + float(ascent) * scale;
  for (const auto& line : fit.Lines) {
    float x = box.X0 + (maxWidth - LineWidth(line, scale)) * 0.5f;
    for (size_t i = 0; i < line.size(); ++i) {
      const int cp = int(line[i]);
      int gw = 0, gh = 0, xoff = 0, yoff = 0;
      // The fraction of the pen position is rendered into the glyph and the whole part places it:
      // at 10.3 the bitmap is drawn shifted by 0.3 and put at column 10. Rounding instead would
      // make the letter spacing uneven.
      const float shift = x - std::floor(x);
      unsigned char* bitmap =
          stbtt_GetCodepointBitmapSubpixel(&m_Font->info, scale, scale, shift, 0.f, cp, &gw, &gh, &xoff, &yoff);
      for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx) {
          const int32_t px = int32_t(std::floor(x)) + xoff + gx, py = int32_t(std::lround(baseline)) + yoff + gy;
          // Text that fits at no size is still drawn, so glyphs may reach past the picture and are
          // cut here.
          if (px < 0 || py < 0 || px >= w || py >= h) continue;
          float& c = cov[size_t(py) * w + px];
          // Neighbouring glyphs can touch the same pixel; their coverage adds up but stops at 1.
          c = std::min(1.f, c + float(bitmap[gy * gw + gx]) / 255.f);
        }
      stbtt_FreeBitmap(bitmap, nullptr);
      x += Advance(line[i]) * scale;
      if (i + 1 < line.size()) x += Kern(line[i], line[i + 1]) * scale;
    }
    baseline += lineHeight;
  }
  return cov;
}

namespace {

// Coverage grown by radius pixels (a square brush, as a maximum along the rows
// and then along the columns): the outline around text.
std::vector<float> Dilate(const std::vector<float>& cov, int32_t w, int32_t h, int32_t radius) {
  // Each entry becomes the largest within radius of it along x (alongX) or y.
  auto pass = [&](const std::vector<float>& in, bool alongX) {
    // A separate output is needed: in place, a pixel already grown would be read again and spread
    // further than radius.
    std::vector<float> out(in.size(), 0.f);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        float m = 0.f;
        for (int32_t d = -radius; d <= radius; ++d) {
          const int32_t sx = alongX ? x + d : x, sy = alongX ? y : y + d;
          if (sx >= 0 && sx < w && sy >= 0 && sy < h) m = std::max(m, in[size_t(sy) * w + sx]);
        }
        out[size_t(y) * w + x] = m;
      }
    return out;
  };
  // The two passes give the same maximum as the full square at far less cost: for radius 7 they
  // read 2 * 15 = 30 values for each pixel instead of 225.
  return pass(pass(cov, true), false);
}

// 0..1 to 0..255, rounded (a plain add and cut: a call to lround per channel
// was a third of the drawing).
uint8_t ToByte(float v) { return uint8_t(int32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f)); }

// Distance from p to the nearest point of the segment from a to b. The clamp keeps that point
// between the ends: from (0, 0) to (10, 0), the point (3, 4) is 4 away, but (13, 4) is measured to
// the end and is 5 away. The ends must differ, as t divides by the squared length.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  const float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.f, 1.f);
  const float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

// Returns width * height * 4 bytes, RGBA with the top row first, or nothing when a side is not
// positive. Without a font the text is treated as empty and the shape is drawn alone.
std::vector<uint8_t> PicturePainter::Paint(const PictureRecipe& pic) const {
  const int32_t w = pic.Width, h = pic.Height;
  if (w <= 0 || h <= 0) return {};
  const std::u32string text = m_Font ? Decode(pic.Text) : std::u32string();
  const TextBox box = BoxOf(pic);
  // Lays a colour over the pixel, which holds premultiplied colour. Opaque red at coverage 0.5 on
  // an empty pixel gives (0.5, 0, 0, 0.5).
  auto blendPixel = [](float* p, const glm::vec4& c, float coverage) {
    if (coverage <= 0.f) return;
    const float a = c.w * std::min(coverage, 1.f);
    for (int k = 0; k < 3; ++k) p[k] = c[k] * a + p[k] * (1.f - a);
    p[3] = a + p[3] * (1.f - a);
  };
  // Stored straight (not premultiplied) alpha.
  auto store = [](const float* p, uint8_t* out) {
    // Dividing by alpha undoes the premultiplying, so that pixel is stored as (255, 0, 0, 128). An
    // empty pixel would divide by zero and is stored as black instead.
    const float a = p[3];
    for (int k = 0; k < 3; ++k) out[k] = ToByte(a > 0.f ? p[k] / a : 0.f);
    out[3] = ToByte(a);
  };

  if (!IsKnownStyle(pic.Style) || pic.Style == "card") {
    // The card, the questions' and answers' look, pixel by pixel without a
    // picture-sized float buffer (drawing on the workers stays light on
    // memory): a rounded rectangle with a darker border, edges anti-aliased,
    // and the text at the largest size whose wrapped lines fit inside the border.
    const float radius = float(std::min(w, h)) * 0.12f, border = float(std::min(w, h)) * 0.035f;
    // The border takes Foreground's colour at full alpha, even where Foreground itself is
    // translucent.
    const glm::vec4 borderColor(pic.Foreground.x, pic.Foreground.y, pic.Foreground.z, 1.f);
    const std::vector<float> cov =
        text.empty() ? std::vector<float>() : TextCoverage(text, w, h, box, pic.TextHeightCap);
    std::vector<uint8_t> out(size_t(w) * h * 4);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        // How far the pixel lies beyond the centre of its nearest corner circle on each axis, 0
        // along the straight sides. In a card of 512 by 384 the first pixel is 45.58 past it both
        // ways, 64.46 in all, against a radius of 46.08, so it stays transparent.
        const float qx = std::max(std::abs(px - w * 0.5f) - (w * 0.5f - radius), 0.f);
        const float qy = std::max(std::abs(py - h * 0.5f) - (h * 0.5f - radius), 0.f);
        const float inside = radius - std::sqrt(qx * qx + qy * qy);  // distance to the outer edge
        const float dx = w * 0.5f - std::abs(px - w * 0.5f), dy = h * 0.5f - std::abs(py - h * 0.5f);
        // Along the straight sides inside equals the full radius and says nothing about the edge,
        // so the plain distances dx and dy are needed as well.
        const float edge = std::min({inside, dx, dy});
        float p[4] = {0.f, 0.f, 0.f, 0.f};
        blendPixel(p, borderColor, std::clamp(edge, 0.f, 1.f));
        // The border colour fills the whole card and Background covers it from border pixels
        // inwards. A translucent Background therefore shows the border colour through it.
        blendPixel(p, pic.Background, std::clamp(edge - border, 0.f, 1.f));
        const size_t i = size_t(y) * w + x;
        if (!cov.empty()) blendPixel(p, pic.Foreground, cov[i]);
        store(p, &out[i * 4]);
      }
    }
    return out;
  }

  // The other styles gather their layers here in premultiplied floats, from fully transparent, and
  // are turned into bytes once at the end. At 512 by 384 this takes about 3 MB.
  std::vector<float> rgba(size_t(w) * h * 4, 0.f);
  auto blend = [&](int32_t x, int32_t y, const glm::vec4& c, float coverage) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    blendPixel(&rgba[(size_t(y) * w + x) * 4], c, coverage);
  };
  auto paint = [&](const std::vector<float>& cov, const glm::vec4& c) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) blend(x, y, c, cov[size_t(y) * w + x]);
  };
  // Outlined text: a soft drop shadow, the outline, then the fill.
  auto outlinedText = [&](const glm::vec4& fill, const glm::vec4& outline) {
    if (text.empty()) return;
    const auto cov = TextCoverage(text, w, h, box, pic.TextHeightCap);
    // The outline follows the shorter side of the text box, with at least 2 pixels. A label of 512
    // by 384 has a box 322.56 high, which gives 11.
    const int32_t radius = std::max(2, int32_t(std::lround(std::min(box.X1 - box.X0, box.Y1 - box.Y0) * 0.035f)));
    const auto grown = Dilate(cov, w, h, radius);
    std::vector<float> shadow(grown.size(), 0.f);
    const int32_t off = radius;
    // The shadow is the outlined shape moved right and down by the outline's width. Starting at
    // off keeps the source index from going below 0.
    for (int32_t y = off; y < h; ++y)
      for (int32_t x = off; x < w; ++x) shadow[size_t(y) * w + x] = grown[size_t(y - off) * w + (x - off)] * 0.35f;
    paint(shadow, glm::vec4(0.f, 0.f, 0.f, 1.f));
    paint(grown, outline);
    paint(cov, fill);
  };

  // The text is the whole picture here: Background serves as its outline and the rest stays
  // transparent.
  if (pic.Style == "label") {
    outlinedText(pic.Foreground, pic.Background);
  } else if (pic.Style == "badge") {
    // The badge in the upper part, the caption below it.
    const float r = float(h) * 0.3f, cx = float(w) * 0.5f, cy = float(h) * 0.36f;
    // This is half the thickness of the icon's lines, because it is compared with the distance to
    // their middle.
    const float stroke = r * 0.16f;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
        blend(x, y, glm::vec4(1.f), std::clamp(r - d + 1.f, 0.f, 1.f));  // white rim
        // Covers the white disc up to nine tenths of its radius and so leaves the rim. At height
        // 384 the radius is 115.2 and the rim about 12 pixels.
        blend(x, y, pic.Background, std::clamp(r * 0.9f - d, 0.f, 1.f));
        // Without an icon the distance stays huge and the coverage below clamps to 0.
        float iconDistance = 1e9f;
        if (pic.Icon == "tick") {
          // The two strokes share an end point, and taking the smaller distance joins them with a
          // round corner.
          iconDistance =
              std::min(SegmentDistance(px, py, cx - r * 0.45f, cy + r * 0.02f, cx - r * 0.12f, cy + r * 0.35f),
                       SegmentDistance(px, py, cx - r * 0.12f, cy + r * 0.35f, cx + r * 0.48f, cy - r * 0.35f));
        } else if (pic.Icon == "cross") {
          const float k = r * 0.38f;
          iconDistance = std::min(SegmentDistance(px, py, cx - k, cy - k, cx + k, cy + k),
                                  SegmentDistance(px, py, cx - k, cy + k, cx + k, cy - k));
        }
        blend(x, y, glm::vec4(1.f), std::clamp(stroke - iconDistance, 0.f, 1.f));
      }
    outlinedText(pic.Background, glm::vec4(1.f));
  } else if (pic.Style == "backdrop") {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const float t = (float(y) + 0.5f) / float(h);
        glm::vec4 c = pic.Background + (pic.Foreground - pic.Background) * t;
        // Soft rings around a point above the middle: depth without detail.
        const float dx = float(x) - float(w) * 0.5f, dy = float(y) - float(h) * 0.38f;
        // The rings repeat every 2 pi * 0.06 widths, about 193 pixels at width 512. They add at
        // most 0.06 to a channel, and ToByte later cuts off what goes above 1.
        const float ring = 0.5f + 0.5f * std::cos(std::sqrt(dx * dx + dy * dy) / (float(w) * 0.06f));
        c = c + glm::vec4(glm::vec3(0.06f * ring), 0.f);
        // The backdrop covers the whole picture, whatever alpha the two colours have.
        c.w = 1.f;
        blend(x, y, c, 1.f);
      }
    outlinedText(glm::vec4(1.f), pic.Foreground);
  } else if (pic.Style == "flash") {
    const float cx = float(w) * 0.5f, cy = float(h) * 0.5f, r = float(std::min(w, h)) * 0.5f;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
        const float d = std::sqrt(dx * dx + dy * dy) / r;
        // The cosine of twelve times the angle peaks twelve times around the centre, which makes
        // twelve rays.
        const float rays = 0.5f + 0.5f * std::cos(std::atan2(dy, dx) * 12.f);
        const float glow = std::clamp(1.f - d, 0.f, 1.f);
        // The squared glow carries the rays and the plain one a soft halo. Halfway out, a ray has
        // 0.25 + 0.15 = 0.4 and the gap between two rays about 0.29; at the radius both reach 0.
        const float a = std::clamp(glow * glow * (0.55f + 0.45f * rays) + glow * 0.3f, 0.f, 1.f);
        blend(x, y, pic.Background, a);
      }
  } else if (pic.Style == "hand") {
    // A pointing hand, fingertip up, in Background with a Foreground outline,
    // and a ring where the fingertip touches.
    const float s = float(std::min(w, h));
    auto capsule = [](float x, float y, float ax, float ay, float bx, float by, float r) {
      return SegmentDistance(x, y, ax, ay, bx, by) - r;
    };
    // The smallest of the four distances is the distance to the joined shape, so the outline runs
    // around the hand as a whole and not around each part.
    auto shape = [&](float x, float y) {
      float d = capsule(x, y, 0.5f * s, 0.24f * s, 0.5f * s, 0.6f * s, 0.085f * s);              // the finger
      d = std::min(d, capsule(x, y, 0.47f * s, 0.7f * s, 0.6f * s, 0.7f * s, 0.17f * s));        // the palm
      d = std::min(d, capsule(x, y, 0.36f * s, 0.66f * s, 0.25f * s, 0.52f * s, 0.07f * s));     // the thumb
      return std::min(d, capsule(x, y, 0.62f * s, 0.88f * s, 0.62f * s, 0.97f * s, 0.13f * s));  // the wrist
    };
    const float rim = s * 0.025f;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
        // Negative inside a band of rim to either side of the circle. With s = 100 the circle has
        // radius 16 and the band runs from 13.5 to 18.5.
        const float ring = std::abs(std::hypot(fx - 0.5f * s, fy - 0.2f * s) - 0.16f * s) - rim;
        // The ring is drawn before the hand so that the finger covers it.
        blend(x, y, pic.Foreground, std::clamp(0.5f - ring, 0.f, 1.f) * 0.6f);
        const float d = shape(fx, fy);
        blend(x, y, pic.Foreground, std::clamp(0.5f - d, 0.f, 1.f));
        // The same shape drawn in by rim, over the Foreground one, which leaves an outline of that
        // width. The 0.5 puts half coverage exactly on the edge and so smooths it over one pixel.
        blend(x, y, pic.Background, std::clamp(-d - rim + 0.5f, 0.f, 1.f));
      }
  } else if (pic.Style == "star") {
    // A five-pointed star in Background with a Foreground rim and a soft shadow.
    const float cx = float(w) * 0.5f, cy = float(h) * 0.53f, r = float(std::min(w, h)) * 0.46f;
    float px[10], py[10];
    for (int i = 0; i < 10; ++i) {
      // The first corner points straight up, since y grows downwards, and the others follow every
      // 36 degrees. Even corners are the tips and odd ones the notches at 0.45 of the radius.
      const float a = -1.5707964f + float(i) * 0.62831855f;
      const float k = i % 2 == 0 ? r : r * 0.45f;
      px[i] = cx + k * std::cos(a);
      py[i] = cy + k * std::sin(a);
    }
    // Signed distance to the outline: negative inside.
    auto distance = [&](float x, float y) {
      float d = 1e9f;
      bool inside = false;
      // Here j trails i by one and starts at 9, so the edge from the last corner back to the first
      // is included.
      for (int i = 0, j = 9; i < 10; j = i++) {
        d = std::min(d, SegmentDistance(x, y, px[j], py[j], px[i], py[i]));
        // Counts the edges crossed by a ray to the right; an odd number means inside. The first
        // test also protects the division, since it fails for an edge whose ends have the same y.
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) inside = !inside;
      }
      return inside ? -d : d;
    };
    const float rim = r * 0.07f, shadow = r * 0.05f;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
        // Measuring from a point moved up and left shifts the shadow down and right. It has to
        // come before the star, which covers most of it.
        blend(x, y, glm::vec4(0.f, 0.f, 0.f, 0.3f), std::clamp(0.5f - distance(fx - shadow, fy - shadow), 0.f, 1.f));
        const float d = distance(fx, fy);
        blend(x, y, pic.Foreground, std::clamp(0.5f - d, 0.f, 1.f));
        blend(x, y, pic.Background, std::clamp(-d - rim + 0.5f, 0.f, 1.f));
      }
  } else if (pic.Style == "gem") {
    // A cut gem: a rhombus in Background, its upper facets lighter.
    const float cx = float(w) * 0.5f, cy = float(h) * 0.5f, rx = float(w) * 0.42f, ry = float(h) * 0.46f;
    // Moves each channel 55 % of the way to white: 0.2 becomes 0.2 + 0.8 * 0.55 = 0.64.
    const glm::vec4 light = pic.Background + (glm::vec4(1.f) - pic.Background) * 0.55f;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const float px = (float(x) + 0.5f - cx) / rx, py = (float(y) + 0.5f - cy) / ry;
        // In these scaled coordinates the rhombus edge is where the two absolute values add up to
        // 1. Multiplying by the shorter half-axis brings the rest to roughly pixels: with
        // half-axes 84 and 92, the point (0.5, 0.25) gives 0.25 * 84 = 21.
        const float inside = (1.f - std::abs(px) - std::abs(py)) * std::min(rx, ry);
        blend(x, y, pic.Foreground, std::clamp(inside + 1.f, 0.f, 1.f));
        // The fill starts a tenth of the shorter half-axis further in, and the Foreground left
        // uncovered forms the rim.
        const float inner = inside - std::min(rx, ry) * 0.1f;
        // The lighter facets are the part above the middle line and within half the width of the
        // centre.
        blend(x, y, py < 0.f && std::abs(px) < 0.5f ? light : pic.Background, std::clamp(inner, 0.f, 1.f));
      }
  }

  std::vector<uint8_t> out(rgba.size());
  for (size_t i = 0; i < rgba.size(); i += 4) store(&rgba[i], &out[i]);
  return out;
}

}  // namespace engine
