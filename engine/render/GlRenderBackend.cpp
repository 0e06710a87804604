#include "engine/render/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

static_assert(sizeof(DrawInstance) == 29 * sizeof(float), "instance data is uploaded as it lies in memory");

const char* LIT_VS = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_M0;
layout(location = 4) in vec4 a_M1;
layout(location = 5) in vec4 a_M2;
layout(location = 6) in vec4 a_M3;
layout(location = 7) in vec3 a_N0;
layout(location = 8) in vec3 a_N1;
layout(location = 9) in vec3 a_N2;
layout(location = 10) in vec4 a_Color;
uniform mat4 u_View;
uniform mat4 u_Proj;
out vec3 v_World;
out vec3 v_Normal;
out vec2 v_Uv;
out vec4 v_Color;
out float v_Depth;
void main() {
  vec4 world = mat4(a_M0, a_M1, a_M2, a_M3) * vec4(a_Position, 1.0);
  v_World = world.xyz;
  v_Normal = mat3(a_N0, a_N1, a_N2) * a_Normal;
  v_Uv = a_Uv;
  v_Color = a_Color;
  vec4 eye = u_View * world;
  v_Depth = -eye.z;
  gl_Position = u_Proj * eye;
}
)";

const char* LIT_FS = R"(
in vec3 v_World;
in vec3 v_Normal;
in vec2 v_Uv;
in vec4 v_Color;
in float v_Depth;
uniform vec4 u_Color;
uniform sampler2D u_Texture;
uniform float u_Lit;
uniform vec3 u_LightDir;
uniform vec3 u_LightColor;
uniform vec3 u_Ambient;
uniform vec3 u_FogColor;
uniform vec3 u_FogParams;
uniform vec4 u_Blobs[4];
uniform vec4 u_BlobStrength;
uniform int u_BlobCount;
uniform float u_Receive;
uniform vec3 u_CameraPos;
out vec4 o_Color;
void main() {
  vec4 base = u_Color * v_Color * texture(u_Texture, v_Uv);
  vec3 c = base.rgb;
  if (u_Lit > 0.5) {
    vec3 n = normalize(v_Normal);
    // Light the side that faces the eye (sprites and particles are
    // double-sided quads), whatever the winding.
    if (dot(n, u_CameraPos - v_World) < 0.0) n = -n;
    float diffuse = max(dot(n, -u_LightDir), 0.0);
    float shade = 1.0;
    if (u_Receive > 0.5 && n.y > 0.5) {
      for (int i = 0; i < 4; ++i) {
        if (i >= u_BlobCount) break;
        vec4 b = u_Blobs[i];
        if (v_World.y <= b.y + 0.05) {
          float d = length(v_World.xz - b.xz);
          shade *= 1.0 - u_BlobStrength[i] * (1.0 - smoothstep(b.w * 0.35, b.w, d));
        }
      }
    }
    c = c * (u_Ambient + u_LightColor * diffuse) * shade;
  }
  if (u_FogParams.z > 0.5) {
    float f = clamp((u_FogParams.y - v_Depth) / max(u_FogParams.y - u_FogParams.x, 0.0001), 0.0, 1.0);
    c = mix(u_FogColor, c, f);
  }
  o_Color = vec4(c, base.w);
}
)";

const char* OVERLAY_VS = R"(
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
uniform vec2 u_Screen;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
  v_Uv = a_Uv;
  v_Color = a_Color;
  gl_Position = vec4(a_Position / u_Screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* OVERLAY_FS = R"(
in vec2 v_Uv;
in vec4 v_Color;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main() { o_Color = v_Color * texture(u_Texture, v_Uv); }
)";

std::string Header() {
  if (epoxy_is_desktop_gl()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

// Throws with the driver's log when a shader or program failed to build.
template <class GetStatus, class GetLog, class Delete>
void CheckBuilt(GLuint id, GLenum status, GetStatus getStatus, GetLog getLog, Delete del, const char* what) {
  GLint ok = 0;
  getStatus(id, status, &ok);
  if (ok) return;
  char log[2048];
  getLog(id, sizeof log, nullptr, log);
  del(id);
  throw std::runtime_error(std::string(what) + log);
}

GLuint Compile(GLenum kind, const char* body) {
  std::string src = Header() + body;
  const char* text = src.c_str();
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  CheckBuilt(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader, "Shader compile failed: ");
  return s;
}

GLuint Link(const char* vs, const char* fs) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  CheckBuilt(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, "Shader link failed: ");
  return p;
}

struct GpuMesh {
  std::weak_ptr<Mesh> Source;
  uint32_t Revision = 0;
  GLuint Vao = 0, Vbo = 0, Ebo = 0;
  GLsizei IndexCount = 0;
  int64_t LastUsed = 0;
};

struct GpuTexture {
  std::weak_ptr<Picture> Source;
  uint32_t Revision = 0;
  GLuint Id = 0;
  int64_t LastUsed = 0;
};

struct LitUniforms {
  GLint View, Proj, CameraPos, Color, Texture, Lit, LightDir, LightColor, Ambient, FogColor, FogParams, Blobs,
      BlobStrength, BlobCount, Receive;
};

}  // namespace

struct GlRenderBackend::Impl {
  GLuint Lit = 0, Overlay = 0;
  LitUniforms U{};
  GLint OverlayScreen = -1, OverlayTexture = -1;
  GLuint Fbo = 0, ColorTex = 0, DepthRb = 0;
  glm::ivec2 FboSize{0};
  GLuint InstanceVbo = 0;
  size_t InstanceCapacity = 0;
  GLuint OverlayVao = 0, OverlayVbo = 0;
  size_t OverlayCapacity = 0;
  GLuint WhiteTex = 0, DotTex = 0;
  std::shared_ptr<Mesh> UnitQuad;
  std::unordered_map<uint64_t, GpuMesh> Meshes;
  std::unordered_map<const Picture*, GpuTexture> Textures;
  int64_t Frame = 0;
  std::vector<DrawInstance> Instances;
  std::vector<float> OverlayVerts;

  GLuint MakeTexture(int32_t w, int32_t h, const uint8_t* rgba, bool mipmaps) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
      glGenerateMipmap(GL_TEXTURE_2D);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    } else {
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return t;
  }

  GLuint TextureFor(const std::shared_ptr<Picture>& pic, GLuint fallback, bool mipmaps) {
    if (!pic || !pic->IsValid()) return fallback;
    GpuTexture& g = Textures[pic.get()];
    auto live = g.Source.lock();
    if (g.Id == 0 || live != pic || g.Revision != pic->Revision()) {
      if (g.Id) glDeleteTextures(1, &g.Id);
      g.Id = MakeTexture(pic->Width(), pic->Height(), pic->Pixels().data(), mipmaps);
      g.Source = pic;
      g.Revision = pic->Revision();
    }
    g.LastUsed = Frame;
    return g.Id;
  }

  GpuMesh& MeshFor(const std::shared_ptr<Mesh>& mesh) {
    GpuMesh& g = Meshes[mesh->Id()];
    if (g.Vao == 0 || g.Revision != mesh->Revision()) {
      if (g.Vao == 0) {
        glGenVertexArrays(1, &g.Vao);
        glGenBuffers(1, &g.Vbo);
        glGenBuffers(1, &g.Ebo);
      }
      const MeshData& d = mesh->Data();
      std::vector<float> v;
      v.reserve(d.Positions.size() * 8);
      for (size_t i = 0; i < d.Positions.size(); ++i) {
        glm::vec3 n = i < d.Normals.size() ? d.Normals[i] : glm::vec3(0.f, 1.f, 0.f);
        glm::vec2 uv = i < d.Uvs.size() ? d.Uvs[i] : glm::vec2(0.f);
        v.insert(v.end(), {d.Positions[i].x, d.Positions[i].y, d.Positions[i].z, n.x, n.y, n.z, uv.x, uv.y});
      }
      glBindVertexArray(g.Vao);
      glBindBuffer(GL_ARRAY_BUFFER, g.Vbo);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(float)), v.data(), GL_STATIC_DRAW);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(0));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.Ebo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.Indices.size() * sizeof(uint32_t)), d.Indices.data(),
                   GL_STATIC_DRAW);
      for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
      }
      glBindVertexArray(0);
      g.IndexCount = GLsizei(d.Indices.size());
      g.Revision = mesh->Revision();
      g.Source = mesh;
    }
    g.LastUsed = Frame;
    return g;
  }

  // Points the instance attributes of the bound VAO at instances [first, ...).
  void BindInstances(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, InstanceVbo);
    const GLsizei stride = sizeof(DrawInstance);
    const size_t base = first * sizeof(DrawInstance);
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + offsetof(DrawInstance, Model) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
      glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + offsetof(DrawInstance, NormalMatrix) + c * 12));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(DrawInstance, Color)));
  }

  void UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, InstanceVbo);
    size_t bytes = Instances.size() * sizeof(DrawInstance);
    if (bytes > InstanceCapacity) {
      InstanceCapacity = bytes * 2;
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(InstanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), Instances.data());
  }

  void EnsureFramebuffer(glm::ivec2 size) {
    if (Fbo && FboSize == size) return;
    if (!Fbo) {
      glGenFramebuffers(1, &Fbo);
      glGenTextures(1, &ColorTex);
      glGenRenderbuffers(1, &DepthRb);
    }
    glBindTexture(GL_TEXTURE_2D, ColorTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, DepthRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ColorTex, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, DepthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw std::runtime_error("Frame buffer is incomplete");
    FboSize = size;
  }

  void DropUnused() {
    for (auto it = Meshes.begin(); it != Meshes.end();) {
      if (it->second.Source.expired()) {
        glDeleteVertexArrays(1, &it->second.Vao);
        glDeleteBuffers(1, &it->second.Vbo);
        glDeleteBuffers(1, &it->second.Ebo);
        it = Meshes.erase(it);
      } else {
        ++it;
      }
    }
    for (auto it = Textures.begin(); it != Textures.end();) {
      if (it->second.Source.expired()) {
        glDeleteTextures(1, &it->second.Id);
        it = Textures.erase(it);
      } else {
        ++it;
      }
    }
  }
};

GlRenderBackend::GlRenderBackend() : m_Impl(std::make_unique<Impl>()) {
  Impl& g = *m_Impl;
  g.Lit = Link(LIT_VS, LIT_FS);
  g.Overlay = Link(OVERLAY_VS, OVERLAY_FS);
  auto u = [&](const char* n) { return glGetUniformLocation(g.Lit, n); };
  g.U = {u("u_View"),      u("u_Proj"),     u("u_CameraPos"),    u("u_Color"),     u("u_Texture"),
         u("u_Lit"),       u("u_LightDir"), u("u_LightColor"),   u("u_Ambient"),   u("u_FogColor"),
         u("u_FogParams"), u("u_Blobs"),    u("u_BlobStrength"), u("u_BlobCount"), u("u_Receive")};
  g.OverlayScreen = glGetUniformLocation(g.Overlay, "u_Screen");
  g.OverlayTexture = glGetUniformLocation(g.Overlay, "u_Texture");
  glGenBuffers(1, &g.InstanceVbo);
  glGenVertexArrays(1, &g.OverlayVao);
  glGenBuffers(1, &g.OverlayVbo);
  glBindVertexArray(g.OverlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.OverlayVbo);
  for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(0));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);
  const uint8_t white[4] = {255, 255, 255, 255};
  g.WhiteTex = g.MakeTexture(1, 1, white, false);
  // The default particle: a soft white dot.
  const int n = 32;
  std::vector<uint8_t> dot(size_t(n) * n * 4, 255);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float dx = (x + 0.5f) / n * 2.f - 1.f, dy = (y + 0.5f) / n * 2.f - 1.f;
      float a = std::fmax(0.f, 1.f - std::sqrt(dx * dx + dy * dy));
      dot[(size_t(y) * n + x) * 4 + 3] = uint8_t(std::fmin(1.f, a * 1.6f) * 255.f);
    }
  g.DotTex = g.MakeTexture(n, n, dot.data(), true);
  g.UnitQuad = std::make_shared<Mesh>(Primitives::Quad(1.f, 1.f), "UnitQuad");
}

GlRenderBackend::~GlRenderBackend() {
  Impl& g = *m_Impl;
  for (auto& [id, m] : g.Meshes) {
    glDeleteVertexArrays(1, &m.Vao);
    glDeleteBuffers(1, &m.Vbo);
    glDeleteBuffers(1, &m.Ebo);
  }
  for (auto& [p, t] : g.Textures) glDeleteTextures(1, &t.Id);
  glDeleteTextures(1, &g.WhiteTex);
  glDeleteTextures(1, &g.DotTex);
  glDeleteBuffers(1, &g.InstanceVbo);
  glDeleteBuffers(1, &g.OverlayVbo);
  glDeleteVertexArrays(1, &g.OverlayVao);
  if (g.Fbo) {
    glDeleteFramebuffers(1, &g.Fbo);
    glDeleteTextures(1, &g.ColorTex);
    glDeleteRenderbuffers(1, &g.DepthRb);
  }
  glDeleteProgram(g.Lit);
  glDeleteProgram(g.Overlay);
}

void GlRenderBackend::RenderFrame(glm::ivec2 size, const std::vector<ScreenQuad>& overlay) {
  Impl& g = *m_Impl;
  ++g.Frame;
  m_DrawCalls = 0;
  size = glm::max(size, glm::ivec2(1));
  m_Queue.Build(size);
  g.EnsureFramebuffer(size);
  glBindFramebuffer(GL_FRAMEBUFFER, g.Fbo);
  glViewport(0, 0, size.x, size.y);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.f, 0.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  const FrameLighting& l = m_Queue.Lighting();
  glUseProgram(g.Lit);
  glUniform3fv(g.U.LightDir, 1, glm::value_ptr(l.LightDirection));
  glUniform3fv(g.U.LightColor, 1, glm::value_ptr(l.LightColor));
  glUniform3fv(g.U.Ambient, 1, glm::value_ptr(l.Ambient));
  glUniform3fv(g.U.FogColor, 1, glm::value_ptr(l.FogColor));
  glUniform3f(g.U.FogParams, l.FogStart, l.FogEnd, l.Fog ? 1.f : 0.f);
  glm::vec4 blobs[4]{};
  glm::vec4 strengths(0.f);
  for (size_t i = 0; i < l.Blobs.size() && i < 4; ++i) {
    blobs[i] = l.Blobs[i];
    strengths[int(i)] = l.BlobStrengths[i];
  }
  glUniform4fv(g.U.Blobs, 4, glm::value_ptr(blobs[0]));
  glUniform4fv(g.U.BlobStrength, 1, glm::value_ptr(strengths));
  glUniform1i(g.U.BlobCount, int(std::min<size_t>(l.Blobs.size(), 4)));
  glUniform1i(g.U.Texture, 0);
  glActiveTexture(GL_TEXTURE0);

  for (const CameraPass& pass : m_Queue.Passes()) {
    GLbitfield clear = GL_DEPTH_BUFFER_BIT;
    if (pass.Clear == Camera::ClearMode::Skybox) {
      glm::vec4 c = l.HasSky ? l.SkyTint : pass.ClearColor;
      glClearColor(c.x, c.y, c.z, 1.f);
      clear |= GL_COLOR_BUFFER_BIT;
    } else if (pass.Clear == Camera::ClearMode::SolidColor) {
      glClearColor(pass.ClearColor.x, pass.ClearColor.y, pass.ClearColor.z, 1.f);
      clear |= GL_COLOR_BUFFER_BIT;
    }
    glDepthMask(GL_TRUE);
    glClear(clear);
    glUseProgram(g.Lit);
    glUniformMatrix4fv(g.U.View, 1, GL_FALSE, glm::value_ptr(pass.View));
    glUniformMatrix4fv(g.U.Proj, 1, GL_FALSE, glm::value_ptr(pass.Projection));
    glUniform3fv(g.U.CameraPos, 1, glm::value_ptr(pass.Position));

    // Every instance of the pass goes up in one buffer; batches point into it.
    g.Instances.clear();
    std::vector<size_t> firsts;
    firsts.reserve(pass.Opaque.size() + pass.Transparent.size());
    for (const MeshBatch& b : pass.Opaque) {
      firsts.push_back(g.Instances.size());
      g.Instances.insert(g.Instances.end(), b.Instances.begin(), b.Instances.end());
    }
    for (const TransparentItem& t : pass.Transparent) {
      firsts.push_back(g.Instances.size());
      g.Instances.push_back(t.Instance);
    }
    g.UploadInstances();

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);
    size_t k = 0;
    for (const MeshBatch& b : pass.Opaque) {
      const Material& m = *b.DrawnMaterial;
      GpuMesh& gm = g.MeshFor(b.DrawnMesh);
      glBindVertexArray(gm.Vao);
      g.BindInstances(firsts[k++]);
      glEnable(GL_CULL_FACE);  // the transparent pass below may have turned it off
      glUniform4fv(g.U.Color, 1, glm::value_ptr(m.Color()));
      glUniform1f(g.U.Lit, m.Kind() == Material::ShaderKind::Unlit ? 0.f : 1.f);
      glUniform1f(g.U.Receive, b.ReceivesShadows ? 1.f : 0.f);
      glBindTexture(GL_TEXTURE_2D, g.TextureFor(m.MainTexture(), g.WhiteTex, true));
      glDrawElementsInstanced(GL_TRIANGLES, gm.IndexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.Instances.size()));
      ++m_DrawCalls;
    }

    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    for (const TransparentItem& t : pass.Transparent) {
      const std::shared_ptr<Mesh>& mesh = t.DrawnMesh ? t.DrawnMesh : g.UnitQuad;
      GpuMesh& gm = g.MeshFor(mesh);
      glBindVertexArray(gm.Vao);
      g.BindInstances(firsts[k++]);
      if (t.DrawnMesh)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
      glBlendFunc(GL_SRC_ALPHA, t.Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      glm::vec4 color(1.f);
      bool lit = false;
      GLuint tex;
      if (t.DrawnMaterial) {
        color = t.DrawnMaterial->Color();
        lit = t.DrawnMaterial->Kind() == Material::ShaderKind::TransparentLit;
        tex = g.TextureFor(t.Texture, g.WhiteTex, true);
      } else {
        tex = g.TextureFor(t.Texture, t.DrawnMesh ? g.WhiteTex : g.DotTex, true);
      }
      glUniform4fv(g.U.Color, 1, glm::value_ptr(color));
      glUniform1f(g.U.Lit, lit ? 1.f : 0.f);
      glUniform1f(g.U.Receive, t.ReceivesShadows ? 1.f : 0.f);
      glBindTexture(GL_TEXTURE_2D, tex);
      glDrawElementsInstanced(GL_TRIANGLES, gm.IndexCount, GL_UNSIGNED_INT, nullptr, 1);
      ++m_DrawCalls;
    }
    glDepthMask(GL_TRUE);
  }

  // The overlay: consecutive quads with one texture go in one draw.
  if (!overlay.empty()) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.Overlay);
    glUniform2f(g.OverlayScreen, float(size.x), float(size.y));
    glUniform1i(g.OverlayTexture, 0);
    g.OverlayVerts.clear();
    for (const ScreenQuad& q : overlay) {
      const float c[4] = {q.Color.x, q.Color.y, q.Color.z, q.Color.w};
      auto vert = [&](float x, float y, float u, float v) {
        g.OverlayVerts.insert(g.OverlayVerts.end(), {x, y, u, v, c[0], c[1], c[2], c[3]});
      };
      // Min is bottom-left on screen; uv (0,0) is the picture's top-left.
      vert(q.Min.x, q.Min.y, q.UvMin.x, q.UvMax.y);
      vert(q.Max.x, q.Min.y, q.UvMax.x, q.UvMax.y);
      vert(q.Max.x, q.Max.y, q.UvMax.x, q.UvMin.y);
      vert(q.Min.x, q.Min.y, q.UvMin.x, q.UvMax.y);
      vert(q.Max.x, q.Max.y, q.UvMax.x, q.UvMin.y);
      vert(q.Min.x, q.Max.y, q.UvMin.x, q.UvMin.y);
    }
    glBindVertexArray(g.OverlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.OverlayVbo);
    size_t bytes = g.OverlayVerts.size() * sizeof(float);
    if (bytes > g.OverlayCapacity) {
      g.OverlayCapacity = bytes * 2;
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(g.OverlayCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), g.OverlayVerts.data());
    size_t start = 0;
    while (start < overlay.size()) {
      size_t end = start + 1;
      while (end < overlay.size() && overlay[end].Texture == overlay[start].Texture) ++end;
      glBindTexture(GL_TEXTURE_2D, g.TextureFor(overlay[start].Texture, g.WhiteTex, false));
      glDrawArrays(GL_TRIANGLES, GLint(start * 6), GLsizei((end - start) * 6));
      ++m_DrawCalls;
      start = end;
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  }
  glBindVertexArray(0);
  if (g.Frame % 120 == 0) g.DropUnused();
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) Log::Warning("GL error " + std::to_string(err) + " while drawing a frame");
}

bool GlRenderBackend::ReadPixels(Picture& out) {
  Impl& g = *m_Impl;
  if (!g.Fbo) return false;
  int w = g.FboSize.x, h = g.FboSize.y;
  std::vector<uint8_t> rows(size_t(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.Fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads bottom row first; pictures keep the top row first.
  std::vector<uint8_t> flipped(rows.size());
  const size_t stride = size_t(w) * 4;
  for (int y = 0; y < h; ++y) std::memcpy(&flipped[size_t(y) * stride], &rows[size_t(h - 1 - y) * stride], stride);
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // the screen is opaque
  out = Picture(w, h, std::move(flipped));
  return true;
}

void GlRenderBackend::PresentToDefaultFramebuffer(glm::ivec2 windowSize) {
  Impl& g = *m_Impl;
  if (!g.Fbo) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.Fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, g.FboSize.x, g.FboSize.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT,
                    g.FboSize == windowSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderBackend::Finish() { glFinish(); }

}  // namespace engine
