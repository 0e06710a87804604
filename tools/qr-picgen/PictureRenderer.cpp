#include "tools/qr-picgen/PictureRenderer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <stb/stb_truetype.h>

#include "engine/core/FileText.h"

namespace qrtools {

struct PictureRenderer::FontInfo {
  stbtt_fontinfo info;
};

bool PictureRenderer::LoadFont(const std::string& path) {
  const engine::FileText::Result file = engine::FileText::Read(path);
  if (!file.Text) return false;
  m_FontData.assign(file.Text->begin(), file.Text->end());
  m_Font = std::make_shared<FontInfo>();
  return stbtt_InitFont(&m_Font->info, m_FontData.data(), stbtt_GetFontOffsetForIndex(m_FontData.data(), 0)) != 0;
}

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

std::vector<uint8_t> PictureRenderer::Render(const PictureSpec& pic) const {
  const int32_t w = pic.Width, h = pic.Height;
  std::vector<float> rgba(size_t(w) * h * 4, 0.f);
  auto blend = [&](int32_t x, int32_t y, const glm::vec4& c, float coverage) {
    if (x < 0 || y < 0 || x >= w || y >= h || coverage <= 0.f) return;
    float* p = &rgba[(size_t(y) * w + x) * 4];
    const float a = c.w * std::min(coverage, 1.f);
    for (int k = 0; k < 3; ++k) p[k] = c[k] * a + p[k] * (1.f - a);
    p[3] = a + p[3] * (1.f - a);
  };

  // The card: a rounded rectangle with a darker border, edges anti-aliased.
  const float radius = float(std::min(w, h)) * 0.12f, border = float(std::min(w, h)) * 0.035f;
  const glm::vec4 borderColor(pic.Foreground.x, pic.Foreground.y, pic.Foreground.z, 1.f);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const float px = float(x) + 0.5f, py = float(y) + 0.5f;
      const float qx = std::max(std::abs(px - w * 0.5f) - (w * 0.5f - radius), 0.f);
      const float qy = std::max(std::abs(py - h * 0.5f) - (h * 0.5f - radius), 0.f);
      const float inside = radius - std::sqrt(qx * qx + qy * qy);  // distance to the outer edge
      const float dx = w * 0.5f - std::abs(px - w * 0.5f), dy = h * 0.5f - std::abs(py - h * 0.5f);
      const float edge = std::min({inside, dx, dy});
      blend(x, y, borderColor, std::clamp(edge, 0.f, 1.f));
      blend(x, y, pic.Background, std::clamp(edge - border, 0.f, 1.f));
    }
  }

  // The largest text size whose wrapped lines fit inside the border.
  const float maxWidth = float(w) - 2.f * (border + radius * 0.6f);
  const float maxHeight = float(h) - 2.f * (border + radius * 0.4f);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&m_Font->info, &ascent, &descent, &gap);
  float pixelHeight = float(h) * 0.55f;
  std::vector<std::string> lines;
  float scale = 0.f;
  for (; pixelHeight > 8.f; pixelHeight *= 0.94f) {
    scale = stbtt_ScaleForPixelHeight(&m_Font->info, pixelHeight);
    lines = Wrap(pic.Text, scale, maxWidth);
    float widest = 0.f;
    for (const auto& l : lines) widest = std::max(widest, LineWidth(l, scale));
    const float lineHeight = float(ascent - descent + gap) * scale;
    if (widest <= maxWidth && lineHeight * float(lines.size()) <= maxHeight) break;
  }
  const float lineHeight = float(ascent - descent + gap) * scale;
  float baseline = (float(h) - lineHeight * float(lines.size())) * 0.5f + float(ascent) * scale;
  for (const auto& line : lines) {
    float x = (float(w) - LineWidth(line, scale)) * 0.5f;
    for (size_t i = 0; i < line.size(); ++i) {
      const int cp = (unsigned char)line[i];
      int gw = 0, gh = 0, xoff = 0, yoff = 0;
      const float shift = x - std::floor(x);
      unsigned char* bitmap =
          stbtt_GetCodepointBitmapSubpixel(&m_Font->info, scale, scale, shift, 0.f, cp, &gw, &gh, &xoff, &yoff);
      for (int gy = 0; gy < gh; ++gy)
        for (int gx = 0; gx < gw; ++gx)
          blend(int32_t(std::floor(x)) + xoff + gx, int32_t(std::lround(baseline)) + yoff + gy, pic.Foreground,
                float(bitmap[gy * gw + gx]) / 255.f);
      stbtt_FreeBitmap(bitmap, nullptr);
      int advance = 0, lsb = 0;
      stbtt_GetCodepointHMetrics(&m_Font->info, cp, &advance, &lsb);
      x += float(advance) * scale;
      if (i + 1 < line.size())
        x += float(stbtt_GetCodepointKernAdvance(&m_Font->info, cp, (unsigned char)line[i + 1])) * scale;
    }
    baseline += lineHeight;
  }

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
