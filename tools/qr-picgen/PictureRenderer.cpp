/*
 * Draws a picture from its spec into 8-bit RGBA pixels, with stb_truetype for the glyphs and
 * distance formulas for the shapes. Render picks one branch by style and lays shapes and text over
 * each other in a float buffer, then converts that buffer to bytes. Text goes through
 * TextCoverage, which finds a size with Wrap and LineWidth and returns one coverage value per
 * pixel, to be coloured by the caller. LoadFont has to succeed before any text is measured or
 * drawn, because those methods use m_Font without checking it. Pixel rows run from the top down,
 * so a larger y is lower in the picture.
 */
#include "tools/qr-picgen/PictureRenderer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <stb/stb_truetype.h>
#include <glm/vec3.hpp>

#include "engine/core/FileText.h"

namespace qrtools {

// stb's font handle keeps a pointer into the font bytes instead of a copy, so it is usable only
// while m_FontData stays unchanged.
struct PictureRenderer::FontInfo {
  stbtt_fontinfo info;
};

bool PictureRenderer::LoadFont(const std::string& path) {
  const engine::FileText::Result file = engine::FileText::Read(path);
  if (!file.Text) return false;
  // The bytes go into the member first because the handle set up below points into them; changing
  // m_FontData later means initialising the handle again.
  m_FontData.assign(file.Text->begin(), file.Text->end());
  m_Font = std::make_shared<FontInfo>();
  return stbtt_InitFont(&m_Font->info, m_FontData.data(), stbtt_GetFontOffsetForIndex(m_FontData.data(), 0)) != 0;
}

// Sums the advances in font units times scale, plus kerning between neighbours, the same steps
// TextCoverage uses to move its pen; change both together or centring and fitting drift apart.
// Each byte counts as one codepoint, and the unsigned char cast keeps bytes above 127 from turning
// negative.
float PictureRenderer::LineWidth(const std::string& line, float scale) const {
  float x = 0.f;
  for (size_t i = 0; i < line.size(); ++i) {
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&m_Font->info, (unsigned char)line[i], &advance, &lsb);
    x += float(advance) * scale;
    if (i + 1 < line.size())
      x += float(stbtt_GetCodepointKernAdvance(&m_Font->info, (unsigned char)line[i], (unsigned char)line[i + 1])) *
           scale;
  }
  return x;
}

// Greedy wrapping: a word joins the line while the result still fits. Any run of whitespace, line
// breaks included, becomes one space, and empty text gives no lines. A word wider than maxWidth is
// not split but gets a line of its own, so the caller has to check the widths again.
std::vector<std::string> PictureRenderer::Wrap(const std::string& text, float scale, float maxWidth) const {
  std::istringstream words(text);
  std::vector<std::string> lines;
  std::string word, line;
  while (words >> word) {
    const std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && LineWidth(candidate, scale) > maxWidth) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// These names have to match the branches in Render, which rejects nothing itself: a style without
// a branch there is drawn as a card.
bool IsKnownStyle(const std::string& style) {
  return style == "card" || style == "label" || style == "badge" || style == "backdrop" || style == "flash" ||
         style == "gem" || style == "star";
}
// An empty icon is valid and leaves the badge's disc without a mark.
bool IsKnownIcon(const std::string& icon) { return icon.empty() || icon == "tick" || icon == "cross"; }

std::vector<float> PictureRenderer::TextCoverage(const std::string& text, int32_t w, int32_t h, float x0, float y0,
                                                 float x1, float y1, float maxPixelHeight) const {
  std::vector<float> cov(size_t(w) * h, 0.f);
  const float maxWidth = x1 - x0, maxHeight = y1 - y0;
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&m_Font->info, &ascent, &descent, &gap);
  float pixelHeight = maxPixelHeight;
  std::vector<std::string> lines;
  float scale = 0.f;
  // Shrinks by 6% a step until the wrapped lines fit both ways, for example 100, 94, 88.36. Each
  // size wraps anew, as smaller text may need fewer lines. If nothing above 8 pixels fits, the
  // last size tried is used and may overrun the box; a start of 8 or less leaves no lines and zero
  // coverage.
  for (; pixelHeight > 8.f; pixelHeight *= 0.94f) {
    scale = stbtt_ScaleForPixelHeight(&m_Font->info, pixelHeight);
    lines = Wrap(text, scale, maxWidth);
    float widest = 0.f;
    for (const auto& l : lines) widest = std::max(widest, LineWidth(l, scale));
    // stb gives descent as a negative number, so subtracting it adds the depth below the baseline:
    // 800, -200 and a gap of 0 make 1000 units.
    const float lineHeight = float(ascent - descent + gap) * scale;
    if (widest <= maxWidth && lineHeight * float(lines.size()) <= maxHeight) break;
  }
  const float lineHeight = float(ascent - descent + gap) * scale;
  // Centres the block of lines vertically, then goes down by the ascent, since glyphs are placed
  // from their baseline and not from their top.
  float baseline = y0 + (maxHeight - lineHeight * float(lines.size())) * 0.5f + float(ascent) * scale;
  for (const auto& line : lines) {
    float x = x0 + (maxWidth - LineWidth(line, scale)) * 0.5f;
    for (size_t i = 0; i < line.size(); ++i) {
      const int cp = (unsigned char)line[i];
      int gw = 0, gh = 0, xoff = 0, yoff = 0;
      // The fraction of x is rasterised into the glyph and the whole part places it: at x = 10.25
      // the glyph is drawn with a shift of 0.25 from column 10. This keeps the spacing even at
      // small sizes.
      const float shift = x - std::floor(x);
      unsigned char* bitmap =
          stbtt_GetCodepointBitmapSubpixel(&m_Font->info, scale, scale, shift, 0.f, cp, &gw, &gh, &xoff, &yoff);
      for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx) {
          const int32_t px = int32_t(std::floor(x)) + xoff + gx, py = int32_t(std::lround(baseline)) + yoff + gy;
          if (px < 0 || py < 0 || px >= w || py >= h) continue;
          float& c = cov[size_t(py) * w + px];
          // Neighbouring glyph bitmaps can overlap, so coverage adds up and stops at 1 instead of
          // the later glyph replacing the earlier one.
          c = std::min(1.f, c + float(bitmap[gy * gw + gx]) / 255.f);
        }
      stbtt_FreeBitmap(bitmap, nullptr);
      int advance = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&m_Font->info, cp, &advance, &lsb);
      x += float(advance) * scale;
      if (i + 1 < line.size())
        x += float(stbtt_GetCodepointKernAdvance(&m_Font->info, cp, (unsigned char)line[i + 1])) * scale;
    }
    baseline += lineHeight;
  }
  return cov;
}

namespace {

// Coverage grown by radius pixels (a round brush): the outline around text.
std::vector<float> Dilate(const std::vector<float>& cov, int32_t w, int32_t h, int32_t radius) {
  // Two passes, along rows and then along columns, give the maximum over a square of 2 * radius +
  // 1 pixels a side. With radius 2 that takes 10 reads per pixel instead of 25, and a single
  // covered pixel grows to a 5 by 5 block. Neighbours outside the picture are skipped.
  std::vector<float> rows(cov.size(), 0.f), out(cov.size(), 0.f);
  // Separable square max first, then rounded by a distance test on the corners.
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      float m = 0.f;
      for (int32_t dx = -radius; dx <= radius; ++dx) {
        const int32_t sx = x + dx;
        if (sx >= 0 && sx < w) m = std::max(m, cov[size_t(y) * w + sx]);
      }
      rows[size_t(y) * w + x] = m;
    }
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      float m = 0.f;
      for (int32_t dy = -radius; dy <= radius; ++dy) {
        const int32_t sy = y + dy;
        if (sy >= 0 && sy < h) m = std::max(m, rows[size_t(sy) * w + x]);
      }
      out[size_t(y) * w + x] = m;
    }
  return out;
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay, wx = px - ax, wy = py - ay;
  // t is the nearest point's place along the segment, clamped to its ends. From (0,0) to (10,0),
  // the point (13,4) gives 1.3, clamped to 1, and a distance of 5. The two ends must differ, as
  // their squared distance is the divisor.
  const float t = std::clamp((wx * vx + wy * vy) / (vx * vx + vy * vy), 0.f, 1.f);
  const float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

std::vector<uint8_t> PictureRenderer::Render(const PictureSpec& pic) const {
  const int32_t w = pic.Width, h = pic.Height;
  std::vector<float> rgba(size_t(w) * h * 4, 0.f);
  // Source-over blending with colour stored multiplied by alpha. Half-covered opaque white on an
  // empty pixel stores 0.5 in all four channels; the conversion at the end divides by alpha and
  // gets full white back.
  auto blend = [&](int32_t x, int32_t y, const glm::vec4& c, float coverage) {
    if (x < 0 || y < 0 || x >= w || y >= h || coverage <= 0.f) return;
    float* p = &rgba[(size_t(y) * w + x) * 4];
    const float a = c.w * std::min(coverage, 1.f);
    for (int k = 0; k < 3; ++k) p[k] = c[k] * a + p[k] * (1.f - a);
    p[3] = a + p[3] * (1.f - a);
  };
  auto paint = [&](const std::vector<float>& cov, const glm::vec4& c) {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) blend(x, y, c, cov[size_t(y) * w + x]);
  };
  // Outlined text: a soft drop shadow, the outline, then the fill.
  auto outlinedText = [&](float x0, float y0, float x1, float y1, float maxPx, const glm::vec4& fill,
                          const glm::vec4& outline) {
    if (pic.Text.empty()) return;
    const auto cov = TextCoverage(pic.Text, w, h, x0, y0, x1, y1, maxPx);
    const int32_t radius = std::max(2, int32_t(std::lround(std::min(x1 - x0, y1 - y0) * 0.035f)));
    const auto grown = Dilate(cov, w, h, radius);
    std::vector<float> shadow(grown.size(), 0.f);
    const int32_t off = radius;
    // Starting at off keeps the shifted read inside the picture; the shadow falls to the right and
    // down.
    for (int32_t y = off; y < h; ++y)
      for (int32_t x = off; x < w; ++x) shadow[size_t(y) * w + x] = grown[size_t(y - off) * w + (x - off)] * 0.35f;
    paint(shadow, glm::vec4(0.f, 0.f, 0.f, 1.f));
    paint(grown, outline);
    paint(cov, fill);
  };

  if (pic.Style == "label") {
    const float pad = float(std::min(w, h)) * 0.08f;
    outlinedText(pad, pad, float(w) - pad, float(h) - pad, float(h) * 0.8f, pic.Foreground, pic.Background);
  } else if (pic.Style == "badge") {
    // The badge in the upper part, the caption below it.
    const float r = float(h) * 0.3f, cx = float(w) * 0.5f, cy = float(h) * 0.36f;
    // Coverage reaches zero at this distance from the icon's centre line, so it is half the line's
    // width: with h = 200, r is 60 and the lines are about 19 pixels wide.
    const float stroke = r * 0.16f;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
        blend(x, y, glm::vec4(1.f), std::clamp(r - d + 1.f, 0.f, 1.f));  // white rim
        blend(x, y, pic.Background, std::clamp(r * 0.9f - d, 0.f, 1.f));
        // Stays this large when there is no icon, which makes the mark's coverage zero.
        float iconDistance = 1e9f;
        if (pic.Icon == "tick") {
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
    outlinedText(float(w) * 0.04f, float(h) * 0.69f, float(w) * 0.96f, float(h) * 0.99f, float(h) * 0.28f,
                 pic.Background, glm::vec4(1.f));
  } else if (pic.Style == "backdrop") {
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        // Runs from Background at the top row to Foreground at the bottom.
        const float t = (float(y) + 0.5f) / float(h);
        glm::vec4 c = pic.Background + (pic.Foreground - pic.Background) * t;
        // Soft rings around a point above the middle: depth without detail.
        const float dx = float(x) - float(w) * 0.5f, dy = float(y) - float(h) * 0.38f;
        const float ring = 0.5f + 0.5f * std::cos(std::sqrt(dx * dx + dy * dy) / (float(w) * 0.06f));
        c = c + glm::vec4(glm::vec3(0.06f * ring), 0.f);
        c.w = 1.f;
        blend(x, y, c, 1.f);
      }
    if (!pic.Text.empty())
      outlinedText(float(w) * 0.1f, float(h) * 0.42f, float(w) * 0.9f, float(h) * 0.58f, float(h) * 0.08f,
                   glm::vec4(1.f), pic.Foreground);
  } else if (pic.Style == "flash") {
    const float cx = float(w) * 0.5f, cy = float(h) * 0.5f, r = float(std::min(w, h)) * 0.5f;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
        const float d = std::sqrt(dx * dx + dy * dy) / r;
        // The factor gives 12 rays, and being whole it lets the pattern meet without a seam where
        // atan2 jumps from pi to -pi.
        const float rays = 0.5f + 0.5f * std::cos(std::atan2(dy, dx) * 12.f);
        const float glow = std::clamp(1.f - d, 0.f, 1.f);
        // Halfway out glow is 0.5, which gives 0.40 on a ray and about 0.29 between two.
        const float a = std::clamp(glow * glow * (0.55f + 0.45f * rays) + glow * 0.3f, 0.f, 1.f);
        blend(x, y, pic.Background, a);
      }
  } else if (pic.Style == "star") {
    // A five-pointed star in Background with a Foreground rim and a soft shadow.
    const float cx = float(w) * 0.5f, cy = float(h) * 0.53f, r = float(std::min(w, h)) * 0.46f;
    float px[10], py[10];
    // Ten corners, 36 degrees apart, alternate between tip and notch; the first angle points
    // straight up.
    for (int i = 0; i < 10; ++i) {
      const float a = -1.5707964f + float(i) * 0.62831855f;
      const float k = i % 2 == 0 ? r : r * 0.45f;
      px[i] = cx + k * std::cos(a);
      py[i] = cy + k * std::sin(a);
    }
    // Signed distance to the outline: negative inside.
    auto distance = [&](float x, float y) {
      float d = 1e9f;
      bool inside = false;
      for (int i = 0, j = 9; i < 10; j = i++) {
        d = std::min(d, SegmentDistance(x, y, px[j], py[j], px[i], py[i]));
        // Even-odd test: each edge crossed to the right of the point flips inside. The first
        // condition also rules out level edges, so the division never meets zero.
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) inside = !inside;
      }
      return inside ? -d : d;
    };
    const float rim = r * 0.07f, shadow = r * 0.05f;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
        blend(x, y, glm::vec4(0.f, 0.f, 0.f, 0.3f), std::clamp(0.5f - distance(fx - shadow, fy - shadow), 0.f, 1.f));
        const float d = distance(fx, fy);
        blend(x, y, pic.Foreground, std::clamp(0.5f - d, 0.f, 1.f));
        // Adding 0.5 centres a one-pixel soft edge on the line, here moved inwards by rim so that
        // Foreground shows around it.
        blend(x, y, pic.Background, std::clamp(-d - rim + 0.5f, 0.f, 1.f));
      }
  } else if (pic.Style == "gem") {
    // A cut gem: a rhombus in Background, its upper facets lighter.
    const float cx = float(w) * 0.5f, cy = float(h) * 0.5f, rx = float(w) * 0.42f, ry = float(h) * 0.46f;
    const glm::vec4 light = pic.Background + (glm::vec4(1.f) - pic.Background) * 0.55f;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const float px = (float(x) + 0.5f - cx) / rx, py = (float(y) + 0.5f - cy) / ry;
        // Zero on the rhombus's outline and positive within; the factor turns it into roughly
        // pixels, enough for soft edges but not an exact distance.
        const float inside = (1.f - std::abs(px) - std::abs(py)) * std::min(rx, ry);
        blend(x, y, pic.Foreground, std::clamp(inside + 1.f, 0.f, 1.f));
        const float inner = inside - std::min(rx, ry) * 0.1f;
        blend(x, y, py < 0.f && std::abs(px) < 0.5f ? light : pic.Background, std::clamp(inner, 0.f, 1.f));
      }
  } else {
    // The card: a rounded rectangle with a darker border, edges anti-aliased.
    const float radius = float(std::min(w, h)) * 0.12f, border = float(std::min(w, h)) * 0.035f;
    const glm::vec4 borderColor(pic.Foreground.x, pic.Foreground.y, pic.Foreground.z, 1.f);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        // qx and qy are nonzero only beyond the corner circles' centres. For a 100 by 100 card the
        // radius is 12, and a pixel centre at 95.5 on both axes gives 7.5 twice, so it lies about
        // 1.4 inside the rounded corner.
        const float qx = std::max(std::abs(px - w * 0.5f) - (w * 0.5f - radius), 0.f);
        const float qy = std::max(std::abs(py - h * 0.5f) - (h * 0.5f - radius), 0.f);
        const float inside = radius - std::sqrt(qx * qx + qy * qy);  // distance to the outer edge
        const float dx = w * 0.5f - std::abs(px - w * 0.5f), dy = h * 0.5f - std::abs(py - h * 0.5f);
        const float edge = std::min({inside, dx, dy});
        blend(x, y, borderColor, std::clamp(edge, 0.f, 1.f));
        // Painted over the border colour, which already covers the whole card, so a translucent
        // Background lets that colour show through.
        blend(x, y, pic.Background, std::clamp(edge - border, 0.f, 1.f));
      }
    }
    // The largest text size whose wrapped lines fit inside the border.
    const float mx = border + radius * 0.6f, my = border + radius * 0.4f;
    // Empty text leaves the card blank, but the font's metrics are still read, so a card needs a
    // loaded font even then.
    paint(TextCoverage(pic.Text, w, h, mx, my, float(w) - mx, float(h) - my, float(h) * 0.55f), pic.Foreground);
  }

  // Undoes the multiplication by alpha; untouched pixels have alpha 0 and become transparent black
  // instead of dividing by zero.
  std::vector<uint8_t> out(rgba.size());
  for (size_t i = 0; i < rgba.size(); i += 4) {
    // Stored straight (not premultiplied) alpha.
    const float a = rgba[i + 3];
    for (int k = 0; k < 3; ++k)
      out[i + k] = uint8_t(std::lround(std::clamp(a > 0.f ? rgba[i + k] / a : 0.f, 0.f, 1.f) * 255.f));
    out[i + 3] = uint8_t(std::lround(std::clamp(a, 0.f, 1.f) * 255.f));
  }
  return out;
}

}  // namespace qrtools
