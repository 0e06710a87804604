#pragma once
// What one frame draws, gathered from the enabled cameras, renderers, light,
// blob shadows and render settings, with no GPU involved: the null renderer of
// headless runs stops here, tests read it, and the GL renderer draws it.
//
// Per camera pass: opaque renderers culled against the view frustum and grouped
// into batches of equal mesh, material and shadow-receiving (one instanced draw
// each), then transparent items (sprites, transparent meshes, particles) sorted
// back to front.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Camera.h"
#include "engine/render/CharacterRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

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
};

// A transparent item; a null DrawnMesh means the unit quad (sprites, particles).
struct TransparentItem {
  float Distance = 0.f;
  std::shared_ptr<Mesh> DrawnMesh;
  std::shared_ptr<Material> DrawnMaterial;  // null: unlit, blended, Texture tinted with Instance.Color
  std::shared_ptr<Picture> Texture;
  bool Additive = false;
  bool ReceivesShadows = false;
  DrawInstance Instance;
};

struct CameraPass {
  const Camera* Source = nullptr;
  glm::mat4 View{1.f};
  glm::mat4 Projection{1.f};
  glm::vec3 Position{0.f};
  glm::vec3 Right{1.f, 0.f, 0.f};
  glm::vec3 Up{0.f, 1.f, 0.f};
  Camera::ClearMode Clear = Camera::ClearMode::Skybox;
  glm::vec4 ClearColor{0.f};
  std::vector<MeshBatch> Opaque;
  std::vector<TransparentItem> Transparent;
  int32_t DrawnRenderers = 0;
  int32_t CulledRenderers = 0;
};

struct FrameLighting {
  glm::vec3 LightDirection{0.f, -1.f, 0.f};
  glm::vec3 LightColor{0.f};
  glm::vec3 Ambient{0.4f};
  bool Fog = false;
  glm::vec3 FogColor{0.5f};
  float FogStart = 0.f;
  float FogEnd = 300.f;
  bool HasSky = false;
  glm::vec4 SkyTint{0.5f};
  // x, y, z of the caster and radius; strength per shadow.
  std::vector<glm::vec4> Blobs;
  std::vector<float> BlobStrengths;
};

class RenderQueue {
 public:
  // Gathers the frame for a target of size pixels.
  void Build(glm::ivec2 size);

  const std::vector<CameraPass>& Passes() const { return m_Passes; }
  const FrameLighting& Lighting() const { return m_Lighting; }
  glm::ivec2 Size() const { return m_Size; }

 private:
  void BuildPass(const Camera& camera, CameraPass& pass);
  glm::ivec2 m_Size{0};
  std::vector<CharacterRenderer::PartDraw> m_Parts;
  std::vector<CameraPass> m_Passes;
  FrameLighting m_Lighting;
};

}  // namespace engine
