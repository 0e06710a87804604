#pragma once
// A text label in its rectangle: font size in canvas units, colour from UiGraphic,
// alignment inside the rectangle; lines break at '\n', and with word wrap also
// between words where a line would leave the rectangle (a word longer than the
// rectangle stays whole, unless long words break: then it is cut between
// characters, for texts such as file paths that must stay inside). Drawn from
// the font's atlas.
#include <memory>
#include <string>

#include "engine/ui/Font.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class Text final : public UiGraphic {
 public:
  ENGINE_COMPONENT(Text)
  enum class Alignment : int32_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };

  const std::string& GetText() const { return m_Text; }
  void SetText(std::string text) { m_Text = std::move(text); }
  float FontSize() const { return m_FontSize; }
  void SetFontSize(float size) { m_FontSize = size; }
  Alignment GetAlignment() const { return m_Alignment; }
  void SetAlignment(Alignment a) { m_Alignment = a; }
  const std::shared_ptr<Font>& GetFont() const { return m_Font; }
  void SetFont(std::shared_ptr<Font> font) { m_Font = std::move(font); }
  bool WordWrap() const { return m_WordWrap; }
  void SetWordWrap(bool on) { m_WordWrap = on; }
  bool BreakLongWords() const { return m_BreakLongWords; }
  void SetBreakLongWords(bool on) { m_BreakLongWords = on; }
  // The lines as drawn at pixel size size inside width pixels (the second
  // form writes them over out's strings, reusing their storage).
  std::vector<std::string> Lines(const Font& font, float size, float width) const;
  void LinesInto(const Font& font, float size, float width, std::vector<std::string>& out) const;

  void Emit(std::vector<ScreenQuad>& out) const override;

 private:
  std::string m_Text;
  float m_FontSize = 32.f;
  Alignment m_Alignment = Alignment::MiddleCenter;
  std::shared_ptr<Font> m_Font;  // null: Font::Default()
  bool m_WordWrap = false;
  bool m_BreakLongWords = false;
};

}  // namespace engine
