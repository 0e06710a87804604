#pragma once
// What one frame draws, gathered from the enabled cameras, renderers, light,
// blob shadows and the sky and fog, with no GPU involved: the null renderer of
// headless runs stops here, tests read it, and the GL renderer draws it.
//
// Per camera pass: renderers describe what they draw (DrawSink); opaque meshes
// culled against the view frustum, whose far plane stops at the fog's end when
// there is fog (nothing behind it can be seen), grouped into batches of equal
// mesh, material and shadow-receiving (one instanced draw each, nearest batch
// first, backdrop materials after all others); shadow decals on the ground under the blob shadows; then transparent
// items (pictures, transparent meshes, one item per particle effect) sorted back
// to front.
//
// The queue keeps its vectors from frame to frame, so a steady scene gathers
// without touching the heap.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Camera.h"
#include "engine/render/CharacterDrawer.h"
#include "engine/render/DrawSink.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class BlobShadow;

struct DrawInstance {
  glm::mat4 Model{1.f};
  glm::mat3 NormalMatrix{1.f};
  glm::vec4 Color{1.f};
};

struct MeshBatch {
  std::shared_ptr<Mesh> DrawnMesh;
  std::shared_ptr<Material> DrawnMaterial;
  bool ReceivesShadows = true;
  std::vector<DrawInstance> Instances;
  float Nearest = 0.f;  // view depth of the nearest instance
};

// One particle as drawn: centre and size, colour.
struct ParticleInstance {
  glm::vec4 PositionSize{0.f};
  glm::vec4 Color{1.f};
};

// A transparent item. Kind Mesh draws DrawnMesh with DrawnMaterial; Picture
// draws Texture on the unit quad, unlit, tinted with Instance.Color; Particles
// draws ParticleCount particles of the pass's Particles from FirstParticle.
struct TransparentItem {
  enum class ItemKind : int32_t { Mesh, Picture, Particles };
  ItemKind Kind = ItemKind::Picture;
  float Distance = 0.f;
  std::shared_ptr<Mesh> DrawnMesh;
  std::shared_ptr<Material> DrawnMaterial;
  std::shared_ptr<Picture> Texture;
  bool Additive = false;
  bool ReceivesShadows = false;
  DrawInstance Instance;
  uint32_t FirstParticle = 0;
  uint32_t ParticleCount = 0;
};

// A soft shadow on the ground: a rounded rectangle (a disc when HalfSize is 0)
// at Center, fading out over Softness beyond HalfSize.
struct ShadowDecal {
  glm::vec3 Center{0.f};
  float Softness = 0.5f;
  glm::vec2 HalfSize{0.f};
  float Strength = 0.6f;
};

struct CameraPass {
  const Camera* Source = nullptr;
  glm::mat4 View{1.f};
  glm::mat4 Projection{1.f};
  glm::vec3 Position{0.f};
  glm::vec3 Right{1.f, 0.f, 0.f};
  glm::vec3 Up{0.f, 1.f, 0.f};
  glm::vec3 Forward{0.f, 0.f, 1.f};
  float FarClip = 1000.f;
  Camera::ClearMode Clear = Camera::ClearMode::Skybox;
  glm::vec4 ClearColor{0.f};
  std::vector<MeshBatch> Opaque;
  std::vector<TransparentItem> Transparent;
  std::vector<ParticleInstance> Particles;
  std::vector<ShadowDecal> Shadows;
  int32_t DrawnRenderers = 0;
  int32_t CulledRenderers = 0;
};

struct FrameLighting {
  glm::vec3 LightDirection{0.f, -1.f, 0.f};
  glm::vec3 LightColor{0.f};
  // Hemisphere ambient: what lights faces turned to the sky and to the ground.
  glm::vec3 AmbientSky{0.4f};
  glm::vec3 AmbientGround{0.4f};
  bool Fog = false;
  glm::vec3 FogColor{0.5f};
  float FogStart = 0.f;
  float FogEnd = 300.f;
  bool HasSky = false;
  // The sky: a gradient from the horizon (the fog's colour under fog) to the
  // zenith (the sky material's tint).
  glm::vec3 SkyZenith{0.5f};
  glm::vec3 SkyHorizon{0.5f};
};

class RenderQueue {
 public:
  RenderQueue();
  ~RenderQueue();
  RenderQueue(const RenderQueue&) = delete;
  RenderQueue& operator=(const RenderQueue&) = delete;

  // Gathers the frame for a target of size pixels.
  void Build(glm::ivec2 size);

  const std::vector<CameraPass>& Passes() const { return m_Passes; }
  const FrameLighting& Lighting() const { return m_Lighting; }
  glm::ivec2 Size() const { return m_Size; }

 private:
  class PassBuilder;
  void BuildLighting();
  void BuildPass(const Camera& camera, CameraPass& pass, size_t index);
  glm::ivec2 m_Size{0};
  std::vector<Camera*> m_Cameras;
  std::vector<std::unique_ptr<PassBuilder>> m_Builders;
  std::vector<CameraPass> m_Passes;
  std::vector<const BlobShadow*> m_Blobs;
  std::vector<CharacterDrawer::PartDraw> m_Parts;
  FrameLighting m_Lighting;
};

}  // namespace engine
