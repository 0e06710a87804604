#pragma once
// The fill-rate floor of a frame: the least a frame of the given size can cost
// on this GL — clear a colour and depth framebuffer of the kind the engine draws
// into, and cover it once with a textured quad. The render benchmark divides
// the engine's frame time by this one's, measured in the same run.
#include <epoxy/gl.h>

#include <glm/vec2.hpp>

namespace bench {

class FillRateFloor {
 public:
  explicit FillRateFloor(glm::ivec2 size);
  ~FillRateFloor();
  FillRateFloor(const FillRateFloor&) = delete;
  FillRateFloor& operator=(const FillRateFloor&) = delete;

  // One frame: clear, one full-screen textured quad.
  void Draw();

 private:
  glm::ivec2 m_Size;
  GLuint m_Fbo = 0, m_Color = 0, m_Depth = 0, m_Texture = 0, m_Program = 0, m_Vao = 0, m_Vbo = 0;
};

}  // namespace bench
