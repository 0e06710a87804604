/*
 * Draws the queue's camera passes and then the screen overlay with OpenGL into an offscreen frame,
 * which can be read back or copied to the window. Each pass uploads its frame block and instances
 * first, then draws opaque batches, shadow decals, sky and transparent items. Meshes and textures
 * are uploaded on first use, cached by source, and dropped after the source has gone. A
 * multisampled frame is resolved only when something reads it. The GL context must be current for
 * construction, drawing and destruction.
 */
#include "engine/render/GlRenderBackend.h"

#include "engine/render/GlApi.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Log.h"
#include "engine/render/MipLevels.h"
#include "engine/render/Primitives.h"

namespace engine {
namespace {

// 16 floats of model matrix, 9 of normal matrix and 4 of colour. BindInstances points the
// attributes straight into this layout, so padding or a new field would shift what the shader
// reads.
static_assert(sizeof(DrawInstance) == 29 * sizeof(float), "instance data is uploaded as it lies in memory");
// Four floats of position and size, then four of colour, as attributes 3 and 4 of the particle
// shader read them.
static_assert(sizeof(ParticleInstance) == 8 * sizeof(float), "particles are uploaded as they lie in memory");
// Centre and softness (4), then half-size x, z and strength (3), as attributes 3 and 4 of the
// shadow shader read them.
static_assert(sizeof(ShadowDecal) == 7 * sizeof(float), "shadow decals are uploaded as they lie in memory");

// Where the sky's gradient starts (sine of the elevation); the dome starts there.
constexpr float SKY_START = 0.02f;

// What every shader of a pass shares, in one uniform buffer (std140).
struct FrameBlock {
  // The order must match the uniform block in COMMON field by field. Using only mat4 and vec4
  // makes the C++ layout equal to std140 without padding, which is why UploadFrame widens every
  // vec3.
  glm::mat4 View, Proj;
  glm::vec4 CameraPos, CameraRight, CameraUp;
  glm::vec4 LightDir, LightColor, AmbientSky, AmbientGround;
  glm::vec4 FogColor, FogParams;  // fog: start, 1 / (end - start)
  glm::vec4 SkyZenith, SkyHorizon;
};

// Compile puts this text before the body of both shader stages. Tone leaves 0.8 as it is and turns
// 1.0 into 0.8 + 0.2 × (1 − 1/e), about 0.93. FogAmount gives 0 at every depth when the fog
// parameters are zero, and that is how fog is switched off.
const char* COMMON = R"(
layout(std140) uniform Frame {
  mat4 u_View;
  mat4 u_Proj;
  vec4 u_CameraPos;
  vec4 u_CameraRight;
  vec4 u_CameraUp;
  vec4 u_LightDir;
  vec4 u_LightColor;
  vec4 u_AmbientSky;
  vec4 u_AmbientGround;
  vec4 u_FogColor;
  vec4 u_FogParams;
  vec4 u_SkyZenith;
  vec4 u_SkyHorizon;
};
// Linear up to the knee, then a shoulder that nears white without reaching it
// (same slope at the knee, so no band shows).
vec3 Tone(vec3 c) {
  const float knee = 0.8;
  vec3 over = max(c - knee, 0.0);
  return min(c, vec3(knee)) + (1.0 - knee) * (1.0 - exp(-over / (1.0 - knee)));
}
float FogAmount(float depth) { return clamp((depth - u_FogParams.x) * u_FogParams.y, 0.0, 1.0); }
)";

// Meshes and pictures. Variants: LIT (per-vertex light: exact for flat faces
// and one directional light), TEXTURED.
const char* MESH_VS = R"(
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
uniform vec4 u_Color;
out vec4 v_Color;
out float v_Depth;
#ifdef TEXTURED
out vec2 v_Uv;
#endif
void main() {
  vec4 world = mat4(a_M0, a_M1, a_M2, a_M3) * vec4(a_Position, 1.0);
  vec4 eye = u_View * world;
  gl_Position = u_Proj * eye;
  v_Depth = -eye.z;
  vec4 c = u_Color * a_Color;
#ifdef LIT
  vec3 n = normalize(mat3(a_N0, a_N1, a_N2) * a_Normal);
  // The side that faces the eye is lit (transparent quads are seen from both sides).
  if (dot(n, u_CameraPos.xyz - world.xyz) < 0.0) n = -n;
  vec3 light = mix(u_AmbientGround.rgb, u_AmbientSky.rgb, n.y * 0.5 + 0.5) +
               u_LightColor.rgb * max(dot(n, -u_LightDir.xyz), 0.0);
  c.rgb *= light;
#ifndef TEXTURED
  c.rgb = Tone(c.rgb);
#endif
#endif
  v_Color = c;
#ifdef TEXTURED
  v_Uv = a_Uv;
#endif
}
)";

// A lit surface is toned once: here when textured, because the texture must be multiplied in
// first, and in the vertex shader otherwise. Unlit surfaces are not toned. Fog changes the colour
// but leaves alpha alone.
const char* MESH_FS = R"(
in vec4 v_Color;
in float v_Depth;
#ifdef TEXTURED
in vec2 v_Uv;
uniform sampler2D u_Texture;
#endif
out vec4 o_Color;
void main() {
  vec4 c = v_Color;
#ifdef TEXTURED
  c *= texture(u_Texture, v_Uv);
#ifdef LIT
  c.rgb = Tone(c.rgb);
#endif
#endif
  o_Color = vec4(mix(c.rgb, u_FogColor.rgb, FogAmount(v_Depth)), c.a);
}
)";

// Camera-facing particles, one instance each; premultiplied output, so one
// shader serves added and blended effects.
const char* PARTICLE_VS = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_Uv;
layout(location = 3) in vec4 a_PositionSize;
layout(location = 4) in vec4 a_Color;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
  vec3 world = a_PositionSize.xyz + (u_CameraRight.xyz * a_Position.x + u_CameraUp.xyz * a_Position.y) * a_PositionSize.w;
  gl_Position = u_Proj * (u_View * vec4(world, 1.0));
  v_Uv = a_Uv;
  v_Color = a_Color;
}
)";

// The colour leaves already multiplied by alpha, so DrawTransparent blends it with a source factor
// of one. The hot core is added to the colour without raising alpha: at the centre body is 1 and
// core 0.7, so even a blended glow brightens what is behind it there.
const char* PARTICLE_FS = R"(
in vec2 v_Uv;
in vec4 v_Color;
#ifdef TEXTURED
uniform sampler2D u_Texture;
#endif
out vec4 o_Color;
void main() {
#ifdef TEXTURED
  vec4 t = texture(u_Texture, v_Uv) * v_Color;
  o_Color = vec4(t.rgb * t.a, t.a);
#else
  // A soft round sprite with a hot core.
  float r = length(v_Uv * 2.0 - 1.0);
  float body = 1.0 - smoothstep(0.0, 1.0, r);
  body *= body;
  float core = exp(-r * r * 14.0) * 0.7;
  float a = v_Color.a * body;
  o_Color = vec4(v_Color.rgb * a + vec3(core * v_Color.a), a);
#endif
}
)";

// Soft contact shadows: a horizontal quad per decal, multiplied onto the ground.
const char* SHADOW_VS = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 3) in vec4 a_CenterSoft;    // centre x, y, z, softness
layout(location = 4) in vec3 a_HalfStrength;  // half-size x, z, strength
out vec2 v_Local;
out float v_Depth;
flat out vec4 v_Shape;
void main() {
  v_Shape = vec4(a_HalfStrength.xy, a_CenterSoft.w, a_HalfStrength.z);
  vec2 reach = a_HalfStrength.xy + vec2(a_CenterSoft.w);
  v_Local = a_Position.xy * 2.0 * reach;
  vec3 world = a_CenterSoft.xyz + vec3(v_Local.x, 0.0, v_Local.y);
  vec4 eye = u_View * vec4(world, 1.0);
  v_Depth = -eye.z;
  gl_Position = u_Proj * eye;
}
)";

// The output is a factor for the ground's colour, not a colour: strength 0.6 in the core without
// fog gives 0.4, so 40 % of the light stays. Fog brings the factor back to 1, otherwise decals
// would darken ground that has already faded into the fog.
const char* SHADOW_FS = R"(
in vec2 v_Local;
in float v_Depth;
flat in vec4 v_Shape;  // half-size x, z, softness, strength
out vec4 o_Color;
void main() {
  // Distance outside the solid core (a rounded rectangle, a disc when it is a point).
  float d = length(max(abs(v_Local) - v_Shape.xy, 0.0));
  float a = 1.0 - smoothstep(0.0, v_Shape.z, d);
  float dark = v_Shape.w * a * (1.0 - FogAmount(v_Depth));
  o_Color = vec4(vec3(1.0 - dark), 1.0);
}
)";

// The sky: a dome of directions around the eye from just above the horizon
// (below it the clear colour is the horizon's), pushed to the far depth so it
// fills only what nothing else covers.
const char* SKY_VS = R"(
layout(location = 0) in vec3 a_Position;
out vec3 v_Dir;
void main() {
  v_Dir = a_Position;
  vec4 clip = u_Proj * (u_View * vec4(u_CameraPos.xyz + a_Position * 10.0, 1.0));
  gl_Position = clip.xyww;
}
)";

// The gradient ends at a sine of 0.5, which is 30 degrees up; above that the zenith colour is
// plain. The direction is normalised per pixel because interpolation across a triangle shortens
// it.
const char* SKY_FS = R"(
in vec3 v_Dir;
out vec4 o_Color;
void main() {
  float up = normalize(v_Dir).y;
  // The fog's colour holds a little above the horizon, where the far plane
  // cuts the fogged geometry, then the tint takes over.
  float t = smoothstep(SKY_START, 0.5, up);
  o_Color = vec4(mix(u_SkyHorizon.rgb, u_SkyZenith.rgb, t), 1.0);
}
)";

const char* OVERLAY_VS = R"(
layout(location = 0) in vec2 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in vec4 a_LocalHalf;  // pixel offset from the centre, half-size
layout(location = 4) in vec2 a_Shape;      // corner radius, edge softness
uniform vec2 u_Screen;
out vec2 v_Uv;
out vec4 v_Color;
out vec4 v_LocalHalf;
out vec2 v_Shape;
void main() {
  v_Uv = a_Uv;
  v_Color = a_Color;
  v_LocalHalf = a_LocalHalf;
  v_Shape = a_Shape;
  gl_Position = vec4(a_Position / u_Screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Coverage is 0.5 on the outline and runs from 1 to 0 across v_Shape.y pixels centred on it. A
// softness of 1 gives a smooth one-pixel edge, while a shadow with softness 20 fades from 10
// pixels inside to 10 outside.
const char* OVERLAY_FS = R"(
in vec2 v_Uv;
in vec4 v_Color;
in vec4 v_LocalHalf;
in vec2 v_Shape;
uniform sampler2D u_Texture;
out vec4 o_Color;
void main() {
  // Signed distance to the rounded rectangle, in pixels.
  vec2 q = abs(v_LocalHalf.xy) - v_LocalHalf.zw + v_Shape.x;
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_Shape.x;
  float cover = clamp(0.5 - d / v_Shape.y, 0.0, 1.0);
  vec4 c = v_Color * texture(u_Texture, v_Uv);
  o_Color = vec4(c.rgb, c.a * cover);
}
)";

// Immutable texture storage (GL 4.2 or its extension, GLES 3.0) holds the
// mipmap levels made on the CPU.
bool HasTextureStorage() {
#ifdef __EMSCRIPTEN__
  return true;
#else
  // epoxy gives the version as major × 10 + minor, so 42 means GL 4.2.
  return !GlIsDesktop() || epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
#endif
}

// Hands the C++ constant to the shaders, so the dome's lowest ring and the start of the gradient
// cannot drift apart. to_string writes 0.020000, which GLSL accepts as a float.
std::string Defines() { return "#define SKY_START " + std::to_string(SKY_START) + "\n"; }

// The version line has to come first in the source. The ES language has no default float precision
// in fragment shaders, so the precision lines are needed there.
std::string Header() {
  if (GlIsDesktop()) return "#version 330 core\n";
  return "#version 300 es\nprecision highp float;\nprecision highp int;\n";
}

// Throws with the driver's log when a shader or program failed to build.
template <class GetStatus, class GetLog, class Delete>
void CheckBuilt(GLuint id, GLenum status, GetStatus getStatus, GetLog getLog, Delete del, const char* what) {
  // Works for shaders and programs alike through the functions passed in. The log is read before
  // the object is deleted, and a log longer than the buffer is cut off.
  GLint ok = 0;
  getStatus(id, status, &ok);
  if (ok) return;
  char log[2048];
  getLog(id, sizeof log, nullptr, log);
  del(id);
  throw std::runtime_error(std::string(what) + log);
}

// Joins the pieces in a fixed order: version, constants, variant defines, shared block, body. The
// defines must stand before the body, whose #ifdef lines test them. The caller owns the returned
// shader; a failed compile throws and leaves no shader behind.
GLuint Compile(GLenum kind, const std::string& defines, const char* body) {
  std::string src = Header() + Defines() + defines + COMMON + body;
  const char* text = src.c_str();
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  CheckBuilt(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader, "Shader compile failed: ");
  return s;
}

struct Program {
  GLuint Id = 0;
  GLint Color = -1, Texture = -1, Screen = -1;
};

// Builds one program from two bodies compiled with the same defines, so the inputs and outputs
// that depend on a variant agree between the stages. The caller owns the program.
Program Link(const char* vs, const char* fs, const std::string& defines = {}) {
  GLuint v = Compile(GL_VERTEX_SHADER, defines, vs), f = Compile(GL_FRAGMENT_SHADER, defines, fs);
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // An attached shader is only marked here; GL frees it when the program that holds it is deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  CheckBuilt(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, "Shader link failed: ");
  Program out;
  out.Id = p;
  GLuint block = glGetUniformBlockIndex(p, "Frame");
  // Binding point 0 is where UploadFrame puts its buffer, so one upload serves every program of
  // the pass.
  if (block != GL_INVALID_INDEX) glUniformBlockBinding(p, block, 0);
  // A uniform the program does not have gives −1, and GL ignores a write to location −1. Callers
  // can therefore set Color without asking which variant they hold.
  out.Color = glGetUniformLocation(p, "u_Color");
  out.Texture = glGetUniformLocation(p, "u_Texture");
  out.Screen = glGetUniformLocation(p, "u_Screen");
  glUseProgram(p);
  // The sampler reads texture unit 0, the unit RenderFrame makes active before it draws.
  if (out.Texture >= 0) glUniform1i(out.Texture, 0);
  glUseProgram(0);
  return out;
}

// The mesh shader variants.
enum MeshVariant : size_t { LIT, LIT_TEXTURED, UNLIT, UNLIT_TEXTURED, MESH_VARIANTS };

MeshVariant VariantFor(bool lit, bool textured) {
  if (lit) return textured ? LIT_TEXTURED : LIT;
  return textured ? UNLIT_TEXTURED : UNLIT;
}

// The GL copy of one mesh. The weak pointer lets the mesh die while it is cached, Revision tells
// when the copy is out of date, and a Vao of 0 means nothing has been uploaded yet.
struct GpuMesh {
  std::weak_ptr<Mesh> Source;
  uint32_t Revision = 0;
  GLuint Vao = 0, Vbo = 0, Ebo = 0;
  GLsizei IndexCount = 0;
};

// The GL copy of one picture, with the same rules as GpuMesh. Source also identifies the picture,
// since the cache is keyed by address.
struct GpuTexture {
  std::weak_ptr<Picture> Source;
  uint32_t Revision = 0;
  GLuint Id = 0;
};

// A vertex buffer that is given new storage before each refill, so the driver
// never waits for the frame still drawing from the old one.
struct StreamBuffer {
  // Must be generated before Orphan is called; the constructor does this for all five buffers.
  GLuint Id = 0;
  size_t Capacity = 0;
  void Orphan(GLenum target, size_t bytes) {
    glBindBuffer(target, Id);
    // The capacity never shrinks and is at least 4096 bytes: after a request for 10000 bytes, one
    // for 6000 still allocates 10000. A request for 0 thus creates real storage. The buffer stays
    // bound, and the glBufferSubData calls after it rely on that.
    Capacity = std::max(Capacity, std::max<size_t>(bytes, 4096));
    glBufferData(target, GLsizeiptr(Capacity), nullptr, GL_STREAM_DRAW);
  }
};

// Unit directions from SKY_START up to the zenith, in rings.
MeshData SkyDome() {
  // Each value is the sine of a ring's elevation, which is also its height on the unit sphere.
  const float rings[] = {SKY_START, 0.05f, 0.1f, 0.17f, 0.26f, 0.37f, 0.5f, 0.65f, 0.8f, 0.92f};
  const int segments = 32;
  MeshData m;
  for (float s : rings) {
    // The ring's radius at height s, so the points stay on the unit sphere: s = 0.8 gives c = 0.6.
    float c = std::sqrt(1.f - s * s);
    for (int k = 0; k < segments; ++k) {
      float a = float(k) / float(segments) * 6.2831853f;
      m.Positions.emplace_back(c * std::cos(a), s, c * std::sin(a));
    }
  }
  const uint32_t ringCount = sizeof rings / sizeof rings[0];
  for (uint32_t r = 0; r + 1 < ringCount; ++r)
    for (uint32_t k = 0; k < uint32_t(segments); ++k) {
      // The modulo joins the last segment to the first: with r = 0 and k = 31, a = 31, b = 0, c =
      // 63 and d = 32. Without it the seam would run into the next ring.
      uint32_t a = r * segments + k, b = r * segments + (k + 1) % segments, c = a + segments, d = b + segments;
      m.Indices.insert(m.Indices.end(), {a, b, d, a, d, c});
    }
  // The single vertex at the zenith, index 320 after 10 rings of 32. The loop below closes the
  // dome with a fan from the last ring, which starts at 288.
  const uint32_t pole = uint32_t(m.Positions.size());
  m.Positions.emplace_back(0.f, 1.f, 0.f);
  const uint32_t top = (ringCount - 1) * segments;
  for (uint32_t k = 0; k < uint32_t(segments); ++k)
    m.Indices.insert(m.Indices.end(), {top + k, top + (k + 1) % segments, pole});
  return m;
}

// The shadow's opacity before it is multiplied by the alpha of its quad, so a fading quad takes
// its shadow along.
constexpr float OVERLAY_SHADOW_ALPHA = 0.28f;
constexpr float OVERLAY_SHADOW_DROP = 0.35f;  // of the blur, downwards
// Floats per overlay vertex. The vertex writer in DrawOverlay and the attribute widths in the
// constructor must both add up to this.
constexpr int OVERLAY_FLOATS = 14;

}  // namespace

// All GL objects and reusable buffers of the backend. It frees nothing by itself: the backend's
// destructor deletes the objects, so a new handle added here needs a matching delete there.
struct GlRenderBackend::Impl {
  std::array<Program, MESH_VARIANTS> Mesh;
  Program Particle, ParticleTextured, Shadow, Sky, Overlay;
  int32_t Samples = 0;
  GLuint Fbo = 0, ColorTex = 0, DepthRb = 0;  // what screenshots and the window read
  GLuint MsFbo = 0, MsColorRb = 0;            // drawn into when multisampled
  // True while Fbo holds the latest picture. RenderFrame clears it and Resolve sets it again.
  bool Resolved = true;
  glm::ivec2 FboSize{0};
  StreamBuffer FrameUbo, Instances, ParticleBuf, ShadowBuf, OverlayBuf;
  GLuint DomeVao = 0, ParticleVao = 0, ShadowVao = 0, OverlayVao = 0;
  GLuint WhiteTex = 0;
  std::shared_ptr<engine::Mesh> UnitQuad, Dome;
  std::unordered_map<uint64_t, GpuMesh> Meshes;
  std::unordered_map<const Picture*, GpuTexture> Textures;
  int64_t Frame = 0;
  FrameBlock Block{};
  std::vector<DrawInstance> TransparentInstances;
  // Runs parallel to the pass's transparent items, with an entry for particles too, so that the
  // item's index can be used directly.
  std::vector<size_t> TransparentFirst;
  std::vector<float> OverlayVerts;
  std::vector<float> MeshStaging;
  // Two buffers, because each mipmap level is computed from the one before it.
  std::array<std::vector<uint8_t>, 2> MipStaging;
  bool CpuMipmaps = false;
  size_t OpaqueInstanceCount = 0;
  GLsizei DomeIndexCount = 0;
  GLuint FragmentQuery = 0;  // made when counting first asks for it
  size_t Counted = 0;        // the figures the draw under way adds to

  // The framebuffer that drawing goes to; reads use Fbo in both cases.
  GLuint DrawFbo() const { return Samples > 1 ? MsFbo : Fbo; }

  // Expects w × h tightly packed RGBA pixels. The caller owns the returned texture, which is left
  // bound.
  GLuint MakeTexture(int32_t w, int32_t h, const uint8_t* rgba) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (CpuMipmaps) {
      // Storage for the whole chain at once: the driver never copies levels
      // into a new chain as it would after one glTexImage2D per level.
      GLsizei levels = 1;
      // Counts the levels down to 1 × 1: a 300 × 200 picture gives 300, 150, 75, 37, 18, 9, 4, 2,
      // 1, so 9 levels. The storage cannot grow later, so the count must cover each level the loop
      // below uploads.
      for (int32_t m = std::max(w, h); m > 1; m /= 2) ++levels;
      glTexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, w, h);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Mipmaps keep shrunken pictures and text smooth instead of shimmering.
    if (CpuMipmaps) {
      const uint8_t* level = rgba;
      for (GLint l = 1; w > 1 || h > 1; ++l) {
        // Level 1 reads the caller's pixels and every later level reads the other buffer, so a
        // level is not written over its own source.
        std::vector<uint8_t>& next = MipStaging[size_t(l) % 2];
        NextMipLevel(level, w, h, next);
        // The shorter side stays at 1 while the longer one goes on halving: 4 × 1, 2 × 1, 1 × 1.
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
        glTexSubImage2D(GL_TEXTURE_2D, l, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
        level = next.data();
      }
    } else {
      glGenerateMipmap(GL_TEXTURE_2D);
    }
    // This filter samples between levels, so the texture needs the full chain made above; an
    // incomplete one would not show its picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    return t;
  }

  GLuint TextureFor(const std::shared_ptr<Picture>& pic) {
    // White leaves the tint unchanged when it is multiplied in, so a missing picture draws as
    // plain colour.
    if (!pic || !pic->IsValid()) return WhiteTex;
    GpuTexture& g = Textures[pic.get()];
    auto live = g.Source.lock();
    // A new picture may lie at the address of a freed one. The old weak pointer then no longer
    // locks to it, so the texture is made again instead of showing the old picture.
    if (g.Id == 0 || live != pic || g.Revision != pic->Revision()) {
      // The texture is replaced, not refilled: the picture's size may have changed, and immutable
      // storage cannot be resized.
      if (g.Id) glDeleteTextures(1, &g.Id);
      g.Id = MakeTexture(pic->Width(), pic->Height(), pic->Pixels().data());
      g.Source = pic;
      g.Revision = pic->Revision();
    }
    return g.Id;
  }

  // Returns the cached copy and uploads it first when it is new or its revision has changed. An
  // upload leaves no VAO bound, so callers bind theirs afterwards. The reference stays valid while
  // other meshes are added and ends when DropUnused removes the entry.
  GpuMesh& MeshFor(const std::shared_ptr<engine::Mesh>& mesh) {
    GpuMesh& g = Meshes[mesh->Id()];
    if (g.Vao == 0 || g.Revision != mesh->Revision()) {
      if (g.Vao == 0) {
        glGenVertexArrays(1, &g.Vao);
        glGenBuffers(1, &g.Vbo);
        glGenBuffers(1, &g.Ebo);
      }
      const MeshData& d = mesh->Data();
      std::vector<float>& v = MeshStaging;
      v.clear();
      for (size_t i = 0; i < d.Positions.size(); ++i) {
        // Meshes may lack normals or texture coordinates (the sky dome has only positions).
        // Filling in an upward normal and a zero coordinate keeps every vertex at 8 floats, the
        // stride used below.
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
      // The VAO records the index buffer bound while it is bound itself, so this must come between
      // the two glBindVertexArray calls.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.Ebo);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(d.Indices.size() * sizeof(uint32_t)), d.Indices.data(),
                   GL_STATIC_DRAW);
      // Attributes 3 to 10 advance once per instance instead of once per vertex. They have no
      // source yet: BindInstances must set their pointers before each draw with this VAO.
      for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
      }
      glBindVertexArray(0);
      g.IndexCount = GLsizei(d.Indices.size());
      g.Revision = mesh->Revision();
      g.Source = mesh;
    }
    return g;
  }

  // Points the instance attributes of the bound VAO at instances [first, ...).
  void BindInstances(size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, Instances.Id);
    const GLsizei stride = sizeof(DrawInstance);
    // The offset goes into the pointers because GL 3.3 and WebGL 2 have no draw call with a first
    // instance. An instance takes 116 bytes, so first = 10 starts at byte 1160.
    const size_t base = first * sizeof(DrawInstance);
    // A matrix attribute is passed as its columns: four of 16 bytes for the model matrix, then
    // three of 12 bytes for the normal matrix.
    for (GLuint c = 0; c < 4; ++c)
      glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + offsetof(DrawInstance, Model) + c * 16));
    for (GLuint c = 0; c < 3; ++c)
      glVertexAttribPointer(7 + c, 3, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(base + offsetof(DrawInstance, NormalMatrix) + c * 12));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(base + offsetof(DrawInstance, Color)));
  }

  // A VAO drawing the unit quad with per-instance attributes 3 and 4 of the
  // given widths from buffer, one instance per stride bytes.
  GLuint QuadInstanceVao(GLuint buffer, GLint width3, GLint width4, GLsizei stride) {
    // Must come before the new VAO is bound, because an upload inside MeshFor unbinds the current
    // one.
    GpuMesh& quad = MeshFor(UnitQuad);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, quad.Vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(6 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad.Ebo);
    // Each pointer call keeps the buffer bound at that moment, so the quad's attributes stay on
    // its own buffer while 3 and 4 read from this one.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glEnableVertexAttribArray(3);
    glVertexAttribDivisor(3, 1);
    glVertexAttribPointer(3, width3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(4);
    glVertexAttribDivisor(4, 1);
    // Attribute 4 follows directly after attribute 3: with a width of 4 it starts at byte 16.
    glVertexAttribPointer(4, width4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(size_t(width3) * 4));
    glBindVertexArray(0);
    return vao;
  }

  void EnsureFramebuffer(glm::ivec2 size) {
    // Storage is made again only when the size changes; the GL names are kept and given new
    // storage.
    if (Fbo && FboSize == size) return;
    if (!Fbo) {
      glGenFramebuffers(1, &Fbo);
      glGenTextures(1, &ColorTex);
      glGenRenderbuffers(1, &DepthRb);
      if (Samples > 1) {
        glGenFramebuffers(1, &MsFbo);
        glGenRenderbuffers(1, &MsColorRb);
      }
    }
    glBindTexture(GL_TEXTURE_2D, ColorTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, DepthRb);
    if (Samples > 1)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, Samples, GL_DEPTH24_STENCIL8, size.x, size.y);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ColorTex, 0);
    // With multisampling the depth buffer belongs to MsFbo. Fbo then has colour only, since it
    // just receives the resolved picture.
    if (Samples <= 1) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, DepthRb);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw std::runtime_error("Frame buffer is incomplete");
    if (Samples > 1) {
      glBindRenderbuffer(GL_RENDERBUFFER, MsColorRb);
      // The sample count must equal that of the depth buffer, or the framebuffer would be
      // incomplete.
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, Samples, GL_RGBA8, size.x, size.y);
      glBindFramebuffer(GL_FRAMEBUFFER, MsFbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, MsColorRb);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, DepthRb);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("Multisampled frame buffer is incomplete");
    }
    FboSize = size;
  }

  // Resolves the multisampled frame into the readable one, once per frame.
  void Resolve() {
    // Without multisampling the frame was drawn into Fbo directly, so there is nothing to copy.
    if (Resolved || Samples <= 1) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, MsFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Fbo);
    // Source and target rectangles are equal because a multisampled blit cannot be relied on to
    // scale; fitting to the window is a second blit in PresentToDefaultFramebuffer.
    glBlitFramebuffer(0, 0, FboSize.x, FboSize.y, 0, 0, FboSize.x, FboSize.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Resolved = true;
  }

  // Fills the block for one camera. It runs once per pass, and the new storage each time keeps the
  // data of an earlier camera intact for draws that are still waiting.
  void UploadFrame(const CameraPass& pass, const FrameLighting& l) {
    FrameBlock& b = Block;
    b.View = pass.View;
    b.Proj = pass.Projection;
    b.CameraPos = glm::vec4(pass.Position, 1.f);
    b.CameraRight = glm::vec4(pass.Right, 0.f);
    b.CameraUp = glm::vec4(pass.Up, 0.f);
    b.LightDir = glm::vec4(l.LightDirection, 0.f);
    b.LightColor = glm::vec4(l.LightColor, 0.f);
    b.AmbientSky = glm::vec4(l.AmbientSky, 0.f);
    b.AmbientGround = glm::vec4(l.AmbientGround, 0.f);
    b.FogColor = glm::vec4(l.FogColor, 1.f);
    // The shader multiplies by the inverse length: with start 50 and end 150, depth 75 gives 25 ×
    // 0.01 = 0.25. The lower limit avoids a division by zero when both distances are equal.
    b.FogParams =
        l.Fog ? glm::vec4(l.FogStart, 1.f / std::max(l.FogEnd - l.FogStart, 1e-4f), 0.f, 0.f) : glm::vec4(0.f);
    b.SkyZenith = glm::vec4(l.SkyZenith, 1.f);
    b.SkyHorizon = glm::vec4(l.SkyHorizon, 1.f);
    FrameUbo.Orphan(GL_UNIFORM_BUFFER, sizeof(FrameBlock));
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FrameBlock), &b);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, FrameUbo.Id);
  }

  // Every instance of the pass in one buffer: the opaque batches' own vectors
  // one after the other, then the transparent items'.
  void UploadInstances(const CameraPass& pass) {
    TransparentInstances.clear();
    TransparentFirst.clear();
    size_t opaque = 0;
    for (const MeshBatch& b : pass.Opaque) opaque += b.Instances.size();
    for (const TransparentItem& t : pass.Transparent) {
      // Transparent instances lie behind the opaque ones: with 100 opaque instances and the items
      // mesh, particles, picture, the entries are 100, 101, 101. Particles take no slot here, and
      // their entry is not read.
      TransparentFirst.push_back(opaque + TransparentInstances.size());
      if (t.Kind != TransparentItem::ItemKind::Particles) TransparentInstances.push_back(t.Instance);
    }
    OpaqueInstanceCount = opaque;
    const size_t total = opaque + TransparentInstances.size();
    if (total == 0) return;
    // Storage for the whole pass is taken once, then filled piece by piece; another Orphan between
    // the pieces would discard those already written.
    Instances.Orphan(GL_ARRAY_BUFFER, total * sizeof(DrawInstance));
    size_t at = 0;
    for (const MeshBatch& b : pass.Opaque) {
      glBufferSubData(GL_ARRAY_BUFFER, GLintptr(at * sizeof(DrawInstance)),
                      GLsizeiptr(b.Instances.size() * sizeof(DrawInstance)), b.Instances.data());
      at += b.Instances.size();
    }
    if (!TransparentInstances.empty())
      glBufferSubData(GL_ARRAY_BUFFER, GLintptr(at * sizeof(DrawInstance)),
                      GLsizeiptr(TransparentInstances.size() * sizeof(DrawInstance)), TransparentInstances.data());
    if (!pass.Particles.empty()) {
      ParticleBuf.Orphan(GL_ARRAY_BUFFER, pass.Particles.size() * sizeof(ParticleInstance));
      glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(pass.Particles.size() * sizeof(ParticleInstance)),
                      pass.Particles.data());
    }
    if (!pass.Shadows.empty()) {
      ShadowBuf.Orphan(GL_ARRAY_BUFFER, pass.Shadows.size() * sizeof(ShadowDecal));
      glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(pass.Shadows.size() * sizeof(ShadowDecal)), pass.Shadows.data());
    }
  }

  // Frees the GL copies whose mesh or picture no longer exists. It invalidates references from
  // MeshFor, so it must not run in the middle of a draw.
  void DropUnused() {
    for (auto it = Meshes.begin(); it != Meshes.end();) {
      if (it->second.Source.expired()) {
        glDeleteVertexArrays(1, &it->second.Vao);
        glDeleteBuffers(1, &it->second.Vbo);
        glDeleteBuffers(1, &it->second.Ebo);
        // erase returns the next entry, which is why the iterator advances only in the other
        // branch.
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

#ifdef __EMSCRIPTEN__
// clang-format off
EM_JS(void, qr_unmasked_renderer, (char* out, int size), {
  var gl = GL.currentContext && GL.currentContext.GLctx;
  var name = "";
  if (gl) {
    var info = gl.getExtension("WEBGL_debug_renderer_info");
    name = String(gl.getParameter(info ? info.UNMASKED_RENDERER_WEBGL : gl.RENDERER) || "");
  }
  stringToUTF8(name, out, size);
});
// clang-format on
#endif

std::string GlRenderBackend::RendererName() {
#ifdef __EMSCRIPTEN__
  char name[256] = {};
  qr_unmasked_renderer(name, int(sizeof name));
  return name;
#else
  // GL returns null on an error, for example without a current context; the name is then empty.
  const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return r ? r : "";
#endif
}

bool GlRenderBackend::IsSoftwareRendererName(std::string_view name) {
  std::string lower(name);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // plain char can hold.
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  // Looks for the names anywhere in the string, since drivers add details around them: "llvmpipe
  // (LLVM, 256 bits)" matches the first.
  for (const char* soft : {"llvmpipe", "softpipe", "swiftshader", "swrast"})
    if (lower.find(soft) != std::string::npos) return true;
  return false;
}

bool GlRenderBackend::SoftwareRasteriser() { return IsSoftwareRendererName(RendererName()); }

int32_t GlRenderBackend::DefaultSamples() { return SoftwareRasteriser() ? 0 : 4; }

// Compiles all programs and makes the buffers, the white texture and the fixed meshes, so that
// drawing only has to upload data. Throws when a shader does not build.
GlRenderBackend::GlRenderBackend(int32_t samples, MipmapMaker mipmaps) : m_Impl(std::make_unique<Impl>()) {
  Impl& g = *m_Impl;
  // Set before the first MakeTexture call below, which reads it. Even an explicit request for CPU
  // mipmaps falls back to the driver's when immutable storage is not available.
  g.CpuMipmaps =
      HasTextureStorage() && (mipmaps == MipmapMaker::Cpu || (mipmaps == MipmapMaker::Auto && SoftwareRasteriser()));
  if (samples == AUTO_SAMPLES) samples = DefaultSamples();
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // A request for 8 on a driver that allows 4 gives 4, and a request of 1 or less turns
  // multisampling off. The next line covers a driver limit of 1, so Samples is either 0 or at
  // least 2.
  g.Samples = samples > 1 ? std::min<int32_t>(samples, maxSamples) : 0;
  if (g.Samples == 1) g.Samples = 0;
  const std::string lit = "#define LIT\n", tex = "#define TEXTURED\n";
  g.Mesh[LIT] = Link(MESH_VS, MESH_FS, lit);
  g.Mesh[LIT_TEXTURED] = Link(MESH_VS, MESH_FS, lit + tex);
  g.Mesh[UNLIT] = Link(MESH_VS, MESH_FS);
  g.Mesh[UNLIT_TEXTURED] = Link(MESH_VS, MESH_FS, tex);
  g.Particle = Link(PARTICLE_VS, PARTICLE_FS);
  g.ParticleTextured = Link(PARTICLE_VS, PARTICLE_FS, tex);
  g.Shadow = Link(SHADOW_VS, SHADOW_FS);
  g.Sky = Link(SKY_VS, SKY_FS);
  g.Overlay = Link(OVERLAY_VS, OVERLAY_FS);
  for (StreamBuffer* b : {&g.FrameUbo, &g.Instances, &g.ParticleBuf, &g.ShadowBuf, &g.OverlayBuf})
    glGenBuffers(1, &b->Id);
  const uint8_t white[4] = {255, 255, 255, 255};
  g.WhiteTex = g.MakeTexture(1, 1, white);
  g.UnitQuad = std::make_shared<engine::Mesh>(Primitives::Quad(1.f, 1.f), "UnitQuad");
  g.Dome = std::make_shared<engine::Mesh>(SkyDome(), "SkyDome");
  {
    // The dome gets a VAO of its own with positions only. The one from MeshFor also enables the
    // instance attributes, for which the sky has no data.
    GpuMesh& dome = g.MeshFor(g.Dome);
    g.DomeIndexCount = dome.IndexCount;
    glGenVertexArrays(1, &g.DomeVao);
    glBindVertexArray(g.DomeVao);
    glBindBuffer(GL_ARRAY_BUFFER, dome.Vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float), reinterpret_cast<void*>(0));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dome.Ebo);
    glBindVertexArray(0);
  }
  // Gives both buffers storage before the VAOs refer to them. Later Orphan calls keep the buffer
  // names, so the VAOs stay valid.
  g.ParticleBuf.Orphan(GL_ARRAY_BUFFER, 0);
  g.ShadowBuf.Orphan(GL_ARRAY_BUFFER, 0);
  g.ParticleVao = g.QuadInstanceVao(g.ParticleBuf.Id, 4, 4, sizeof(ParticleInstance));
  g.ShadowVao = g.QuadInstanceVao(g.ShadowBuf.Id, 4, 3, sizeof(ShadowDecal));
  glGenVertexArrays(1, &g.OverlayVao);
  glBindVertexArray(g.OverlayVao);
  // Also leaves the buffer bound, which the attribute pointers below need.
  g.OverlayBuf.Orphan(GL_ARRAY_BUFFER, 0);
  const GLsizei stride = OVERLAY_FLOATS * sizeof(float);
  // Position, texture coordinate, colour, offset with half-size, and shape, in the order of
  // locations 0 to 4 in OVERLAY_VS; together 14 floats.
  const GLint widths[5] = {2, 2, 4, 4, 2};
  size_t offset = 0;
  for (GLuint a = 0; a < 5; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, widths[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    offset += size_t(widths[a]);
  }
  glBindVertexArray(0);
}

// The context must still be current here, as every delete is a GL call. The framebuffers, the
// query and the multisample objects exist only if they were needed, hence the checks.
GlRenderBackend::~GlRenderBackend() {
  Impl& g = *m_Impl;
  for (auto& [id, m] : g.Meshes) {
    glDeleteVertexArrays(1, &m.Vao);
    glDeleteBuffers(1, &m.Vbo);
    glDeleteBuffers(1, &m.Ebo);
  }
  for (auto& [p, t] : g.Textures) glDeleteTextures(1, &t.Id);
  glDeleteTextures(1, &g.WhiteTex);
  for (StreamBuffer* b : {&g.FrameUbo, &g.Instances, &g.ParticleBuf, &g.ShadowBuf, &g.OverlayBuf})
    glDeleteBuffers(1, &b->Id);
  for (GLuint vao : {g.DomeVao, g.ParticleVao, g.ShadowVao, g.OverlayVao}) glDeleteVertexArrays(1, &vao);
  if (g.FragmentQuery) glDeleteQueries(1, &g.FragmentQuery);
  if (g.Fbo) {
    glDeleteFramebuffers(1, &g.Fbo);
    glDeleteTextures(1, &g.ColorTex);
    glDeleteRenderbuffers(1, &g.DepthRb);
  }
  if (g.MsFbo) {
    glDeleteFramebuffers(1, &g.MsFbo);
    glDeleteRenderbuffers(1, &g.MsColorRb);
  }
  for (const Program& p : g.Mesh) glDeleteProgram(p.Id);
  for (const Program* p : {&g.Particle, &g.ParticleTextured, &g.Shadow, &g.Sky, &g.Overlay}) glDeleteProgram(p->Id);
}

int32_t GlRenderBackend::Samples() const { return m_Impl->Samples; }

// Draws one complete frame offscreen; nothing reaches the window until PresentToDefaultFramebuffer
// is called. The draw count and, while counting is on, the figures start anew with each frame.
void GlRenderBackend::RenderFrame(glm::ivec2 size, const std::vector<ScreenQuad>& overlay) {
  Impl& g = *m_Impl;
  ++g.Frame;
  m_DrawCalls = 0;
  if (m_Counting) m_Figures.clear();
  // A window without area gives 0, which no framebuffer can have; it is drawn as one pixel.
  size = glm::max(size, glm::ivec2(1));
  m_Queue.Build(size);
  g.EnsureFramebuffer(size);
  glBindFramebuffer(GL_FRAMEBUFFER, g.DrawFbo());
  glViewport(0, 0, size.x, size.y);
  // glClear obeys the scissor rectangle and the depth mask, so both are reset before it.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(0.f, 0.f, 0.f, 1.f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glActiveTexture(GL_TEXTURE0);

  for (const CameraPass& pass : m_Queue.Passes()) DrawPass(pass);
  DrawOverlay(size, overlay);

  glBindVertexArray(0);
  g.Resolved = false;
  // Done after all drawing, so no reference into the caches is in use. An expired mesh or texture
  // can stay for up to 120 frames.
  if (g.Frame % 120 == 0) g.DropUnused();
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) Log::Warning("GL error " + std::to_string(err) + " while drawing a frame");
}

// Draws one camera over what earlier cameras left. The uploads must come before the draws, which
// read the frame block and the instance positions that they set.
void GlRenderBackend::DrawPass(const CameraPass& pass) {
  Impl& g = *m_Impl;
  const FrameLighting& l = m_Queue.Lighting();
  // Depth is cleared for every camera, so a later one is not hidden by the geometry of an earlier
  // one. Colour is kept in the mode Nothing, which lays this camera over the picture so far.
  GLbitfield clear = GL_DEPTH_BUFFER_BIT;
  if (pass.Clear == Camera::ClearMode::Skybox) {
    // The dome starts slightly above the horizon, so the clear colour shows below it and has to
    // match its lower edge. Without a sky the camera's own colour is used.
    glm::vec3 c = l.HasSky ? l.SkyHorizon : glm::vec3(pass.ClearColor);
    glClearColor(c.x, c.y, c.z, 1.f);
    clear |= GL_COLOR_BUFFER_BIT;
  } else if (pass.Clear == Camera::ClearMode::SolidColor) {
    glClearColor(pass.ClearColor.x, pass.ClearColor.y, pass.ClearColor.z, 1.f);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  glDepthMask(GL_TRUE);
  glClear(clear);
  g.UploadFrame(pass, l);
  g.UploadInstances(pass);
  // The order matters: decals multiply the ground already drawn, the sky fills the pixels left at
  // the far depth, and transparent items blend with everything behind them.
  DrawOpaque(pass);
  DrawShadows(pass);
  if (pass.Clear == Camera::ClearMode::Skybox && l.HasSky) DrawSky(pass);
  DrawTransparent(pass);
}

// One instanced draw per batch. It also turns on the depth test that the shadow, sky and
// transparent draws after it use without setting it themselves.
void GlRenderBackend::DrawOpaque(const CameraPass& pass) {
  Impl& g = *m_Impl;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  // Counts on through the batches in the order in which UploadInstances stored them; a batch
  // skipped here without adding its size would shift all the following ones.
  size_t first = 0;
  for (const MeshBatch& b : pass.Opaque) {
    const Material& m = *b.DrawnMaterial;
    const bool textured = m.MainTexture() && m.MainTexture()->IsValid();
    const Program& p = g.Mesh[VariantFor(m.Kind() != Material::ShaderKind::Unlit, textured)];
    GpuMesh& gm = g.MeshFor(b.DrawnMesh);
    glUseProgram(p.Id);
    glBindVertexArray(gm.Vao);
    g.BindInstances(first);
    glUniform4fv(p.Color, 1, glm::value_ptr(m.Color()));
    if (textured) glBindTexture(GL_TEXTURE_2D, g.TextureFor(m.MainTexture()));
    BeginDraw(m.Name());
    glDrawElementsInstanced(GL_TRIANGLES, gm.IndexCount, GL_UNSIGNED_INT, nullptr, GLsizei(b.Instances.size()));
    // The total over all instances: 36 indices and 40 instances make 12 × 40 = 480 triangles.
    EndDraw(int64_t(gm.IndexCount / 3) * int64_t(b.Instances.size()));
    ++m_DrawCalls;
    first += b.Instances.size();
  }
}

void GlRenderBackend::DrawShadows(const CameraPass& pass) {
  Impl& g = *m_Impl;
  if (pass.Shadows.empty()) return;
  glUseProgram(g.Shadow.Id);
  glBindVertexArray(g.ShadowVao);
  glDisable(GL_CULL_FACE);
  // Decals are tested against depth but do not write it, so overlapping ones both darken the
  // ground: two of factor 0.4 leave 0.16.
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pulls the quads towards the eye in depth, since they lie in the plane of the ground and would
  // flicker against it.
  glPolygonOffset(-1.f, -4.f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);  // multiplies what lies on the ground
  BeginDraw("Shadows");
  glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, GLsizei(pass.Shadows.size()));
  EndDraw(2 * int64_t(pass.Shadows.size()));
  ++m_DrawCalls;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void GlRenderBackend::DrawSky(const CameraPass&) {
  Impl& g = *m_Impl;
  // Last of the opaque things: only the pixels nothing covers run the sky.
  glUseProgram(g.Sky.Id);
  glBindVertexArray(g.DomeVao);
  // The dome is seen from inside, so its triangles must be drawn whichever way they face.
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  // The sky's depth is exactly that of the cleared buffer, so a strict less-than test would reject
  // all of it.
  glDepthFunc(GL_LEQUAL);
  BeginDraw("Sky");
  glDrawElements(GL_TRIANGLES, g.DomeIndexCount, GL_UNSIGNED_INT, nullptr);
  EndDraw(g.DomeIndexCount / 3);
  ++m_DrawCalls;
  // Turned on again because the next camera's depth clear would otherwise have no effect.
  glDepthMask(GL_TRUE);
}

// Draws the items one by one in the order the queue gives, since blending depends on it. Items are
// hidden by opaque geometry but write no depth, so they do not hide each other.
void GlRenderBackend::DrawTransparent(const CameraPass& pass) {
  Impl& g = *m_Impl;
  if (pass.Transparent.empty()) return;
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  for (size_t k = 0; k < pass.Transparent.size(); ++k) {
    const TransparentItem& t = pass.Transparent[k];
    if (t.Kind == TransparentItem::ItemKind::Particles) {
      const bool textured = t.Texture && t.Texture->IsValid();
      const Program& p = textured ? g.ParticleTextured : g.Particle;
      glUseProgram(p.Id);
      glBindVertexArray(g.ParticleVao);
      glBindBuffer(GL_ARRAY_BUFFER, g.ParticleBuf.Id);
      // Each emitter's particles are a range of the shared buffer, reached by moving the pointers:
      // 32 bytes per particle, so FirstParticle = 100 starts at byte 3200. The pointers belong to
      // the bound VAO and are set anew for every particle item.
      const size_t base = size_t(t.FirstParticle) * sizeof(ParticleInstance);
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), reinterpret_cast<void*>(base));
      glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                            reinterpret_cast<void*>(base + offsetof(ParticleInstance, Color)));
      if (textured) glBindTexture(GL_TEXTURE_2D, g.TextureFor(t.Texture));
      glDisable(GL_CULL_FACE);
      // The particle shader has already multiplied by alpha, so the source counts in full in both
      // modes.
      glBlendFunc(GL_ONE, t.Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
      BeginDraw("Particles");
      glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr, GLsizei(t.ParticleCount));
      EndDraw(2 * int64_t(t.ParticleCount));
      ++m_DrawCalls;
      continue;
    }
    const bool picture = t.Kind == TransparentItem::ItemKind::Picture;
    const bool textured = t.Texture && t.Texture->IsValid();
    const bool lit = !picture && t.DrawnMaterial && t.DrawnMaterial->Kind() == Material::ShaderKind::TransparentLit;
    const Program& p = g.Mesh[VariantFor(lit, textured)];
    // Pictures, and items without a mesh, are drawn on the unit quad.
    GpuMesh& gm = g.MeshFor(picture || !t.DrawnMesh ? g.UnitQuad : t.DrawnMesh);
    glUseProgram(p.Id);
    glBindVertexArray(gm.Vao);
    g.BindInstances(g.TransparentFirst[k]);
    if (picture)
      glDisable(GL_CULL_FACE);  // pictures show from both sides
    else
      glEnable(GL_CULL_FACE);
    // The mesh shader's colour is not multiplied by alpha, unlike the particles', so the blend
    // does it.
    glBlendFunc(GL_SRC_ALPHA, t.Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    // A picture takes its tint from the instance colour alone, so the uniform must be white;
    // otherwise it would keep the value of the previous draw.
    glm::vec4 color = !picture && t.DrawnMaterial ? t.DrawnMaterial->Color() : glm::vec4(1.f);
    glUniform4fv(p.Color, 1, glm::value_ptr(color));
    if (textured) glBindTexture(GL_TEXTURE_2D, g.TextureFor(t.Texture));
    // The test here avoids building the name string for every item while counting is off.
    if (m_Counting) BeginDraw(picture || !t.DrawnMaterial ? std::string("Pictures") : t.DrawnMaterial->Name());
    glDrawElementsInstanced(GL_TRIANGLES, gm.IndexCount, GL_UNSIGNED_INT, nullptr, 1);
    EndDraw(gm.IndexCount / 3);
    ++m_DrawCalls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Consecutive quads with one texture go in one draw; a shadowed quad puts its
// soft shadow (untextured) right before itself.
void GlRenderBackend::DrawOverlay(glm::ivec2 size, const std::vector<ScreenQuad>& overlay) {
  Impl& g = *m_Impl;
  if (overlay.empty()) return;
  std::vector<float>& v = g.OverlayVerts;
  v.clear();
  // A rectangle lo..hi whose rounded shape (centre, half-size, radius) may be
  // smaller than the rectangle itself (a shadow's blur reaches beyond it).
  auto rect = [&](glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, glm::vec4 c, glm::vec2 center,
                  glm::vec2 half, float radius, float soft) {
    // A radius cannot exceed half of the shorter side: 50 on a 100 × 20 quad becomes 10, which
    // gives fully round ends.
    float r = std::min({radius, half.x, half.y});
    auto vert = [&](float x, float y, float s, float t) {
      v.insert(v.end(), {x, y, s, t, c.x, c.y, c.z, c.w, x - center.x, y - center.y, half.x, half.y, r, soft});
    };
    // Min is bottom-left on screen; uv (0,0) is the picture's top-left.
    vert(lo.x, lo.y, uvLo.x, uvHi.y);
    vert(hi.x, lo.y, uvHi.x, uvHi.y);
    vert(hi.x, hi.y, uvHi.x, uvLo.y);
    // The second triangle. Every rectangle takes six vertices, and the draw loop further down
    // steps by the same number.
    vert(lo.x, lo.y, uvLo.x, uvHi.y);
    vert(hi.x, hi.y, uvHi.x, uvLo.y);
    vert(lo.x, hi.y, uvLo.x, uvLo.y);
  };
  // Both loops below must use this same test: the first writes the vertices and the second counts
  // them, so a difference would shift every later quad.
  auto shadowed = [](const ScreenQuad& q) { return q.ShadowSize > 0.f && q.Color.w > 0.f; };
  for (const ScreenQuad& q : overlay) {
    glm::vec2 center = (q.Min + q.Max) * 0.5f, half = (q.Max - q.Min) * 0.5f;
    if (shadowed(q)) {
      float blur = q.ShadowSize;
      // The shadow fades out half a blur beyond its shape, so the rectangle grows by that much
      // plus one spare pixel. A blur of 20 moves the shadow down by 7 and grows it by 11 on each
      // side.
      glm::vec2 drop(0.f, -blur * OVERLAY_SHADOW_DROP), grow(blur * 0.5f + 1.f);
      rect(q.Min + drop - grow, q.Max + drop + grow, glm::vec2(0.f), glm::vec2(1.f),
           glm::vec4(0.f, 0.f, 0.f, OVERLAY_SHADOW_ALPHA * q.Color.w), center + drop, half, q.CornerRadius, blur);
    }
    // A softness of 1 smooths the edge over a single pixel.
    rect(q.Min, q.Max, q.UvMin, q.UvMax, q.Color, center, half, q.CornerRadius, 1.f);
  }

  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha is added up with a source factor of one, so an opaque frame stays opaque: 0.5 + 1 × 0.5
  // = 1. With the colour's factor it would fall to 0.25 + 0.5 = 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(g.Overlay.Id);
  glUniform2f(g.Overlay.Screen, float(size.x), float(size.y));
  glBindVertexArray(g.OverlayVao);
  g.OverlayBuf.Orphan(GL_ARRAY_BUFFER, v.size() * sizeof(float));
  glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(v.size() * sizeof(float)), v.data());
  // The vertices from start to at are waiting to be drawn with the current texture.
  size_t at = 0, start = 0;
  const Picture* current = nullptr;
  const std::shared_ptr<Picture>* currentPtr = nullptr;
  // Draws the waiting run, if there is one, and begins the next where it ended.
  auto draw = [&]() {
    if (at > start) {
      glBindTexture(GL_TEXTURE_2D, currentPtr ? g.TextureFor(*currentPtr) : g.WhiteTex);
      BeginDraw("Overlay");
      glDrawArrays(GL_TRIANGLES, GLint(start), GLsizei(at - start));
      EndDraw(int64_t(at - start) / 3);
      ++m_DrawCalls;
    }
    start = at;
  };
  auto use = [&](const std::shared_ptr<Picture>* texture) {
    const Picture* p = texture ? texture->get() : nullptr;
    // Two quads with picture A and one with B make two draws, vertices 0 to 12 and 12 to 18. The
    // run must be drawn before the texture is switched, as draw reads currentPtr. At the start
    // nothing is waiting, so draw does nothing.
    if (p != current || at == 0) {
      draw();
      current = p;
      currentPtr = p ? texture : nullptr;
    }
  };
  for (const ScreenQuad& q : overlay) {
    if (shadowed(q)) {
      // The shadow is drawn with the white texture, so it ends a run of textured quads.
      use(nullptr);
      at += 6;
    }
    use(&q.Texture);
    at += 6;
  }
  // The last run has no texture change after it and would be lost without this call.
  draw();
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_BLEND);
}

// Copies the last frame into out. Returns false and leaves out alone when no frame has been drawn
// yet.
bool GlRenderBackend::ReadPixels(Picture& out) {
  Impl& g = *m_Impl;
  if (!g.Fbo) return false;
  g.Resolve();
  int w = g.FboSize.x, h = g.FboSize.y;
  std::vector<uint8_t> rows(size_t(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.Fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // GL reads bottom row first; pictures keep the top row first.
  std::vector<uint8_t> flipped(rows.size());
  const size_t stride = size_t(w) * 4;
  // Row y comes from row h − 1 − y: with a height of 3, row 0 takes row 2.
  for (int y = 0; y < h; ++y) std::memcpy(&flipped[size_t(y) * stride], &rows[size_t(h - 1 - y) * stride], stride);
  for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // the screen is opaque
  out = Picture(w, h, std::move(flipped));
  return true;
}

// Copies the last frame to the window and does nothing before the first one. When the sizes differ
// the picture is stretched with smooth filtering.
void GlRenderBackend::PresentToDefaultFramebuffer(glm::ivec2 windowSize) {
  Impl& g = *m_Impl;
  if (!g.Fbo) return;
  g.Resolve();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, g.Fbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, g.FboSize.x, g.FboSize.y, 0, 0, windowSize.x, windowSize.y, GL_COLOR_BUFFER_BIT,
                    g.FboSize == windowSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool GlRenderBackend::CanCountFragments() {
#ifdef __EMSCRIPTEN__
  return false;
#else
  return GlIsDesktop() && (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query"));
#endif
}

// Clears the figures in both directions, so none from an earlier count remain.
void GlRenderBackend::SetCounting(bool on) {
  m_Counting = on;
  m_Figures.clear();
}

// Opens the count for one draw; each call needs its EndDraw before the next, because only one
// query of this kind can be active at a time.
void GlRenderBackend::BeginDraw(const std::string& name) {
  if (!m_Counting) return;
  Impl& g = *m_Impl;
  // Draws with the same name share one entry, such as all batches of one material.
  auto it = std::find_if(m_Figures.begin(), m_Figures.end(), [&](const SurfaceFigures& f) { return f.Name == name; });
  if (it == m_Figures.end()) it = m_Figures.insert(m_Figures.end(), SurfaceFigures{name});
  // Kept as an index, since a pointer into the vector would not survive its growth.
  g.Counted = size_t(it - m_Figures.begin());
#ifndef __EMSCRIPTEN__
  if (CanCountFragments()) {
    // The query object is made once and used again for every draw; EndDraw reads the result before
    // the next begin.
    if (!g.FragmentQuery) glGenQueries(1, &g.FragmentQuery);
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, g.FragmentQuery);
  }
#endif
}

void GlRenderBackend::EndDraw(int64_t triangles) {
  if (!m_Counting) return;
  Impl& g = *m_Impl;
  SurfaceFigures& f = m_Figures[g.Counted];
  ++f.Draws;
  f.Triangles += triangles;
#ifndef __EMSCRIPTEN__
  // A query exists only if BeginDraw was able to start one, so this never ends a query that was
  // not begun.
  if (g.FragmentQuery) {
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    GLuint64 n = 0;
    glGetQueryObjectui64v(g.FragmentQuery, GL_QUERY_RESULT, &n);  // waits for the draw
    // A negative total is taken as zero before the first measured draw is added.
    f.Fragments = std::max<int64_t>(f.Fragments, 0) + int64_t(n);
  }
#endif
}

// Flush sends the queued commands on without waiting, while Finish returns only when the GPU has
// completed them.
void GlRenderBackend::Flush() { glFlush(); }
void GlRenderBackend::Finish() { glFinish(); }

}  // namespace engine
