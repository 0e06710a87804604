#pragma once
// Draws one picture of the manifest. Styles:
//   card      (default) a rounded card in the background colour with a border,
//             and the text word-wrapped and centred in the largest size that
//             fits (questions, answers, buttons)
//   label     outlined text on a transparent picture: fill Foreground, outline
//             Background (the title, the prompt, the clear caption)
//   badge     a round badge in Background with a white tick or cross (Icon),
//             and the outlined text under it (the answer feedback)
//   backdrop  a vertical gradient from Background (top) to Foreground
//             (bottom) with soft rings, and the text (if any) in white
//   flash     a radial glow with rays in Background, fading to transparent
//   gem       a cut gem in Background outlined in Foreground (the diamond icon)
// Uses stb_truetype; output is 8-bit RGBA, straight alpha.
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
  std::string Style = "card";
  std::string Icon;  // badge: "tick" or "cross"
};

// The styles and icons Render understands.
bool IsKnownStyle(const std::string& style);
bool IsKnownIcon(const std::string& icon);

class PictureRenderer {
 public:
  // False when the font file cannot be read.
  bool LoadFont(const std::string& path);
  std::vector<uint8_t> Render(const PictureSpec& pic) const;

 private:
  std::vector<std::string> Wrap(const std::string& text, float scale, float maxWidth) const;
  // Coverage (0..1, w x h) of the text wrapped and centred in the box
  // [x0, x1) x [y0, y1) at the largest size up to maxPixelHeight that fits.
  std::vector<float> TextCoverage(const std::string& text, int32_t w, int32_t h, float x0, float y0, float x1, float y1,
                                  float maxPixelHeight) const;
  float LineWidth(const std::string& line, float scale) const;

  std::vector<unsigned char> m_FontData;
  struct FontInfo;
  std::shared_ptr<FontInfo> m_Font;
};

}  // namespace qrtools
