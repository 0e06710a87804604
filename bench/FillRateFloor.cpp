/*
 * Clears an offscreen colour and depth-stencil target and covers it once with a textured quad. The
 * constructor creates all the GL objects and fills the texture, so Draw only sets state, clears
 * and issues six vertices. Construction, Draw and destruction all need the GL context to be
 * current. Draw leaves the offscreen framebuffer bound, so a caller that wants another target must
 * bind it.
 */
#include "FillRateFloor.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace bench {
namespace {

const char* VS = R"(
layout(location = 0) in vec2 a_Position;
out vec2 v_Uv;
void main() {
  v_Uv = a_Position * 0.5 + 0.5;
  gl_Position = vec4(a_Position, 0.5, 1.0);
}
)";

const char* FS = R"(
in vec2 v_Uv;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main() { o_Color = texture(u_Texture, v_Uv); }
)";

// GLSL wants the version line first, so it is prepended here and the bodies carry none. ES also
// gets a default float precision, which its fragment shaders lack.
GLuint Compile(GLenum kind, const char* body) {
  std::string src =
      std::string(epoxy_is_desktop_gl() ? "#version 330 core\n" : "#version 300 es\nprecision highp float;\n") + body;
  const char* text = src.c_str();
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) throw std::runtime_error("floor shader did not compile");
  return s;
}

}  // namespace

FillRateFloor::FillRateFloor(glm::ivec2 size) : m_Size(size) {
  glGenFramebuffers(1, &m_Fbo);
  glGenTextures(1, &m_Color);
  glBindTexture(GL_TEXTURE_2D, m_Color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glGenRenderbuffers(1, &m_Depth);
  glBindRenderbuffer(GL_RENDERBUFFER, m_Depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Depth);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);

  const int n = 256;
  std::vector<unsigned char> px(size_t(n) * n * 4);
  for (int i = 0; i < n * n; ++i) {
    // Red follows the column and green the row: i = 515 gives red 3 and green 2.
    px[size_t(i) * 4 + 0] = static_cast<unsigned char>(i % n);
    px[size_t(i) * 4 + 1] = static_cast<unsigned char>(i / n);
    px[size_t(i) * 4 + 2] = 128;
    px[size_t(i) * 4 + 3] = 255;
  }
  glGenTextures(1, &m_Texture);
  glBindTexture(GL_TEXTURE_2D, m_Texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, n, n, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  // Only level 0 is uploaded, while GL's default minifying filter expects mipmaps; without this
  // line the texture would be incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

  GLuint v = Compile(GL_VERTEX_SHADER, VS), f = Compile(GL_FRAGMENT_SHADER, FS);
  m_Program = glCreateProgram();
  glAttachShader(m_Program, v);
  glAttachShader(m_Program, f);
  glLinkProgram(m_Program);
  // An attached shader is only flagged for deletion here; GL frees it when the program goes.
  glDeleteShader(v);
  glDeleteShader(f);
  glUseProgram(m_Program);
  // glUniform1i writes to the program in use, so glUseProgram must come first. Unit 0 is the one
  // Draw binds the texture to.
  glUniform1i(glGetUniformLocation(m_Program, "u_Texture"), 0);

  const float quad[12] = {-1.f, -1.f, 1.f, -1.f, 1.f, 1.f, -1.f, -1.f, 1.f, 1.f, -1.f, 1.f};
  glGenVertexArrays(1, &m_Vao);
  glGenBuffers(1, &m_Vbo);
  glBindVertexArray(m_Vao);
  glBindBuffer(GL_ARRAY_BUFFER, m_Vbo);
  glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindVertexArray(0);
}

FillRateFloor::~FillRateFloor() {
  glDeleteVertexArrays(1, &m_Vao);
  glDeleteBuffers(1, &m_Vbo);
  glDeleteProgram(m_Program);
  glDeleteTextures(1, &m_Texture);
  glDeleteTextures(1, &m_Color);
  glDeleteRenderbuffers(1, &m_Depth);
  glDeleteFramebuffers(1, &m_Fbo);
}

void FillRateFloor::Draw() {
  glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
  glViewport(0, 0, m_Size.x, m_Size.y);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // glClear obeys the depth mask, so depth writes must be on before the clear. With GL's default
  // depth range and clear value, the quad's z of 0.5 becomes depth 0.75 and passes against 1.0.
  glDepthMask(GL_TRUE);
  glClearColor(0.f, 0.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glUseProgram(m_Program);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, m_Texture);
  glBindVertexArray(m_Vao);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
}

}  // namespace bench
