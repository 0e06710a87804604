#pragma once
// One textured, tinted rectangle of the screen overlay (user interface images and
// text glyphs), in pixels with the origin at the bottom-left. The overlay is
// drawn after every camera, in list order; quads with no texture are plain colour.
// A corner radius rounds the rectangle (edges anti-aliased); a shadow size
// draws a soft drop shadow of that blur under it.
#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Picture.h"

namespace engine {

struct ScreenQuad {
  glm::vec2 Min{0.f};
  glm::vec2 Max{0.f};
  glm::vec2 UvMin{0.f, 0.f};  // uv (0,0) is the picture's top-left
  glm::vec2 UvMax{1.f, 1.f};
  glm::vec4 Color{1.f};
  std::shared_ptr<Picture> Texture;
  float CornerRadius = 0.f;  // pixels
  float ShadowSize = 0.f;    // pixels of blur; 0: no shadow
};

}  // namespace engine
