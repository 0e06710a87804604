#include "engine/ui/Text.h"

#include <sstream>

#include "engine/ui/UiTransform.h"

namespace engine {

std::vector<std::string> Text::Lines(const Font& font, float size, float width) const {
  std::vector<std::string> lines;
  std::stringstream ss(m_Text);
  for (std::string line; std::getline(ss, line);) {
    if (!m_WordWrap || font.LayoutLine(line, size, nullptr) <= width) {
      lines.push_back(line);
      continue;
    }
    std::stringstream words(line);
    std::string current;
    for (std::string word; words >> word;) {
      std::string candidate = current.empty() ? word : current + " " + word;
      if (!current.empty() && font.LayoutLine(candidate, size, nullptr) > width) {
        lines.push_back(current);
        current = word;
      } else {
        current = std::move(candidate);
      }
    }
    lines.push_back(current);
  }
  return lines;
}

void Text::Emit(std::vector<ScreenQuad>& out) const {
  const UiTransform* rt = GetUiTransform();
  std::shared_ptr<Font> font = m_Font ? m_Font : Font::Default();
  if (!rt || !font || m_Text.empty() || Color().w <= 0.f) return;
  UiTransform::Placement p = rt->Place();
  Rect r = rt->ScreenRect();
  // Glyphs are laid out in pixels at the element's on-screen size.
  float size = m_FontSize * p.Scale.y;
  const std::vector<std::string> lines = Lines(*font, size, r.Width);
  float lineHeight = font->LineHeight(size);
  float blockHeight = lineHeight * float(lines.size());
  int32_t a = static_cast<int32_t>(m_Alignment);
  int32_t col = a % 3, row = a / 3;
  float top = row == 0 ? r.YMax() : row == 1 ? r.Center().y + blockHeight * 0.5f : r.YMin() + blockHeight;
  std::vector<Font::GlyphQuad> glyphs;
  for (size_t i = 0; i < lines.size(); ++i) {
    glyphs.clear();
    float width = font->LayoutLine(lines[i], size, &glyphs);
    float x = col == 0 ? r.XMin() : col == 1 ? r.Center().x - width * 0.5f : r.XMax() - width;
    float baseline = top - lineHeight * float(i) - font->Ascent(size);
    for (const Font::GlyphQuad& g : glyphs) {
      ScreenQuad q;
      q.Min = glm::vec2(x, baseline) + g.Min;
      q.Max = glm::vec2(x, baseline) + g.Max;
      q.UvMin = g.UvMin;
      q.UvMax = g.UvMax;
      q.Color = Color();
      q.Texture = font->Atlas();
      out.push_back(std::move(q));
    }
  }
}

}  // namespace engine
