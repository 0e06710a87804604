#pragma once
// A TrueType font baked into a picture atlas (white, coverage in alpha) through
// stb_truetype, for Text. Covers the printable Latin-1 range; other characters
// draw as '?'. Default() is DejaVu Sans from the fonts-dejavu-core package,
// loaded once.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Picture.h"

namespace engine {

class Font {
 public:
  // Large enough that text stays crisp (shrunk through mipmaps) on big canvases.
  static constexpr float BAKE_PIXEL_HEIGHT = 72.f;
  static constexpr int32_t FIRST_CHAR = 32;
  static constexpr int32_t CHAR_COUNT = 224;  // 32..255
  static constexpr const char* DEFAULT_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // nullptr (with a logged warning) when the file is missing or not a font.
  static std::shared_ptr<Font> LoadFile(const std::string& path);
  // The default font, or nullptr if it cannot be loaded.
  static std::shared_ptr<Font> Default();

  const std::shared_ptr<Picture>& Atlas() const { return m_Atlas; }

  struct GlyphQuad {
    glm::vec2 Min, Max;      // pixels, y up, relative to the pen on the baseline
    glm::vec2 UvMin, UvMax;  // uv (0,0) is the atlas's top-left
  };
  // Lays out one line of UTF-8 text at pixel height size; returns its width.
  float LayoutLine(const std::string& utf8, float size, std::vector<GlyphQuad>* out) const;
  float Ascent(float size) const { return m_Ascent * size / BAKE_PIXEL_HEIGHT; }
  float Descent(float size) const { return m_Descent * size / BAKE_PIXEL_HEIGHT; }  // negative
  float LineHeight(float size) const { return m_LineHeight * size / BAKE_PIXEL_HEIGHT; }

 private:
  struct Baked {
    float X0, Y0, X1, Y1;  // atlas pixels
    float XOff, YOff, Advance;
  };
  std::shared_ptr<Picture> m_Atlas;
  std::array<Baked, CHAR_COUNT> m_Chars{};
  float m_Ascent = 0.f, m_Descent = 0.f, m_LineHeight = 0.f;
};

}  // namespace engine
