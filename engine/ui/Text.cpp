/*
 * Breaks a label's string into lines and turns them into textured glyph quads. Emit scales the
 * font size to pixels, has LinesInto split the text to the rectangle's width, then places each
 * line by the alignment. Both steps measure with Font::LayoutLine at the same pixel size, so the
 * breaks agree with what is drawn.
 */
#include "engine/ui/Text.h"

#include <cctype>
#include <string_view>

#include "engine/ui/UiTransform.h"

namespace engine {

std::vector<std::string> Text::Lines(const Font& font, float size, float width) const {
  std::vector<std::string> lines;
  LinesInto(font, size, width, lines);
  return lines;
}

void Text::LinesInto(const Font& font, float size, float width, std::vector<std::string>& out) const {
  // The strings of out are written over, so a steady label reuses their storage.
  size_t count = 0;
  auto next = [&]() -> std::string& {
    // Growing out may move its strings, so references from earlier calls must not be used after
    // this one.
    if (count == out.size()) out.emplace_back();
    return out[count++];
  };
  const std::string_view text = m_Text;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    // Skips the newline. An empty line in the middle is kept, but a newline at the very end adds
    // no line.
    start = end + 1;
    std::string& first = next();
    first.assign(line);
    // A line that fits keeps its spacing as written; a wrapped one has its words joined by single
    // spaces.
    if (!m_WordWrap || font.LayoutLine(first, size, nullptr) <= width) continue;
    // Words between runs of white space; a line takes words while it fits.
    std::string* current = &first;
    current->clear();
    for (size_t w = 0; w < line.size();) {
      while (w < line.size() && std::isspace(static_cast<unsigned char>(line[w]))) ++w;
      if (w == line.size()) break;
      size_t e = w;
      while (e < line.size() && !std::isspace(static_cast<unsigned char>(line[e]))) ++e;
      const std::string_view word = line.substr(w, e - w);
      w = e;
      if (current->empty()) {
        current->assign(word);
      } else {
        const size_t kept = current->size();
        current->append(" ").append(word);
        if (font.LayoutLine(*current, size, nullptr) <= width) continue;
        // Takes the space and the word off again, and the word starts the next line.
        current->resize(kept);
        current = &next();
        current->assign(word);
      }
      // A word alone on its line and still too wide: cut between characters.
      while (m_BreakLongWords && font.LayoutLine(*current, size, nullptr) > width) {
        // A copy, because current is overwritten and then replaced while the rest is still needed.
        const std::string whole = *current;
        size_t cut = 0;
        for (size_t i = 1; i <= whole.size(); ++i) {
          if (i < whole.size() && (static_cast<unsigned char>(whole[i]) & 0xC0) == 0x80)
            continue;  // inside a character
          // With characters 10 wide and a width of 25, "abcde" is cut to "ab", then "cd", and "e"
          // stays as the line that following words join. The first character is taken even if too
          // wide, so each pass makes progress.
          if (cut > 0 && font.LayoutLine(whole.substr(0, i), size, nullptr) > width) break;
          cut = i;
          if (font.LayoutLine(whole.substr(0, i), size, nullptr) > width) break;  // one character wider than the line
        }
        if (cut >= whole.size()) break;
        current->assign(whole, 0, cut);
        current = &next();
        current->assign(whole, cut);
      }
    }
  }
  // Drops strings left over from an earlier, longer text.
  out.resize(count);
}

void Text::Emit(std::vector<ScreenQuad>& out) const {
  const UiTransform* rt = GetUiTransform();
  std::shared_ptr<Font> font = m_Font ? m_Font : Font::Default();
  if (!rt || !font || m_Text.empty() || Color().w <= 0.f) return;
  UiTransform::Placement p = rt->Place();
  Rect r = rt->ScreenRect();
  // Glyphs are laid out in pixels at the element's on-screen size.
  float size = m_FontSize * p.Scale.y;
  // Kept from frame to frame: a steady label lays out without allocating.
  thread_local std::vector<std::string> lines;
  thread_local std::vector<Font::GlyphQuad> glyphs;
  LinesInto(*font, size, r.Width, lines);
  float lineHeight = font->LineHeight(size);
  float blockHeight = lineHeight * float(lines.size());
  int32_t a = static_cast<int32_t>(m_Alignment);
  // Relies on the enum's order of three columns per row: LowerCenter is 7, giving column 1 and row
  // 2.
  int32_t col = a % 3, row = a / 3;
  // In a rectangle from y 0 to 100, two lines of height 20 start at 100, 70 or 40. Nothing is
  // clipped, so a taller block runs past the edges.
  float top = row == 0 ? r.YMax() : row == 1 ? r.Center().y + blockHeight * 0.5f : r.YMin() + blockHeight;
  for (size_t i = 0; i < lines.size(); ++i) {
    // LayoutLine appends, so the previous line's glyphs must go first.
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
