#pragma once
// Draws one text picture (a quiz question or an answer panel): a rounded card
// in the background colour with a border, and the text word-wrapped and
// centred in the largest size that fits, so that short answers read from a
// distance on a phone screen. Uses stb_truetype; output is 8-bit RGBA.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace qrtools {

struct PictureSpec {
  std::string Name;
  std::string Text;
  glm::vec4 Background{1.f};
  glm::vec4 Foreground{0.f, 0.f, 0.f, 1.f};
  int32_t Width = 512;
  int32_t Height = 384;
};

class PictureRenderer {
 public:
  // False when the font file cannot be read.
  bool LoadFont(const std::string& path);
  std::vector<uint8_t> Render(const PictureSpec& pic) const;

 private:
  std::vector<std::string> Wrap(const std::string& text, float scale, float maxWidth) const;
  float LineWidth(const std::string& line, float scale) const;

  std::vector<unsigned char> m_FontData;
  struct FontInfo;
  std::shared_ptr<FontInfo> m_Font;
};

}  // namespace qrtools
