#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/CharacterRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

const std::shared_ptr<Material>& DefaultMaterial() {
  static auto material =
      std::make_shared<Material>("Default", Material::ShaderKind::Lit, glm::vec4(0.8f, 0.8f, 0.8f, 1.f));
  return material;
}

// The six planes of a view-projection matrix (GL clip conventions), normalised so
// that a sphere test is a dot product.
struct Frustum {
  std::array<glm::vec4, 6> Planes;
  explicit Frustum(const glm::mat4& m) {
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    Planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : Planes) p /= glm::length(glm::vec3(p));
  }
  bool SphereVisible(glm::vec3 c, float r) const {
    for (const auto& p : Planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

const std::shared_ptr<Material>& CharacterMaterial() {
  static auto material = std::make_shared<Material>("Character", Material::ShaderKind::Lit, glm::vec4(1.f));
  return material;
}

bool LayerVisible(uint32_t mask, int32_t layer) { return layer < 0 || layer > 31 || ((mask >> layer) & 1u) != 0; }

}  // namespace

void RenderQueue::Build(glm::ivec2 size) {
  m_Size = size;
  FrameLighting& l = m_Lighting;
  l = FrameLighting{};
  if (const Light* light = Light::Active()) {
    l.LightDirection = glm::normalize(light->Direction());
    l.LightColor = glm::vec3(light->Color()) * light->Intensity();
  }
  l.Ambient = glm::vec3(RenderSettings::AmbientLight());
  l.Fog = RenderSettings::Fog();
  l.FogColor = glm::vec3(RenderSettings::FogColor());
  l.FogStart = RenderSettings::FogStartDistance();
  l.FogEnd = RenderSettings::FogEndDistance();
  if (const auto& sky = RenderSettings::Skybox()) {
    l.HasSky = true;
    l.SkyTint = sky->HasColor(RenderSettings::SKY_TINT) ? sky->GetColor(RenderSettings::SKY_TINT) : sky->Color();
  }

  std::vector<Camera*> cameras = Camera::AllEnabled();
  m_Passes.resize(cameras.size());
  for (size_t i = 0; i < cameras.size(); ++i) BuildPass(*cameras[i], m_Passes[i]);

  // Blob shadows nearest the (last) camera win when there are too many.
  std::vector<BlobShadow*> blobs = BlobShadow::AllEnabled();
  glm::vec3 eye = m_Passes.empty() ? glm::vec3(0.f) : m_Passes.back().Position;
  std::sort(blobs.begin(), blobs.end(), [&](const BlobShadow* a, const BlobShadow* b) {
    return glm::distance(a->GetTransform().Position(), eye) < glm::distance(b->GetTransform().Position(), eye);
  });
  for (size_t i = 0; i < blobs.size() && i < size_t(BlobShadow::MAX_BLOB_SHADOWS); ++i) {
    l.Blobs.emplace_back(blobs[i]->GetTransform().Position(), blobs[i]->Radius());
    l.BlobStrengths.push_back(blobs[i]->Strength());
  }
}

void RenderQueue::BuildPass(const Camera& camera, CameraPass& pass) {
  for (auto& b : pass.Opaque) b.Instances.clear();
  pass.Opaque.clear();
  pass.Transparent.clear();
  pass.Source = &camera;
  pass.View = camera.ViewMatrix();
  pass.Projection = camera.ProjectionMatrix(m_Size.y > 0 ? float(m_Size.x) / float(m_Size.y) : 1.f);
  const Transform& ct = camera.GetTransform();
  pass.Position = ct.Position();
  pass.Right = ct.Right();
  pass.Up = ct.Up();
  glm::vec3 forward = ct.Forward();
  pass.Clear = camera.GetClearMode();
  pass.ClearColor = camera.BackgroundColor();
  pass.DrawnRenderers = pass.CulledRenderers = 0;
  Frustum frustum(pass.Projection * pass.View);
  uint32_t mask = camera.VisibleLayers();

  std::map<std::tuple<uint64_t, uint64_t, bool>, size_t> batchIndex;
  for (Renderer* r : Renderer::AllEnabled()) {
    const SceneObject& go = r->Owner();
    if (!LayerVisible(mask, go.Layer())) continue;
    if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
      const std::shared_ptr<Mesh>* mesh = mr->DrawnMeshPtr();
      if (!mesh || (*mesh)->Data().Indices.empty()) continue;
      glm::mat4 model = go.GetTransform().LocalToWorldMatrix();
      Bounds wb = (*mesh)->LocalBounds().Transformed(model);
      if (!frustum.SphereVisible(wb.Center(), glm::length(wb.Extents()))) {
        ++pass.CulledRenderers;
        continue;
      }
      ++pass.DrawnRenderers;
      std::shared_ptr<Material> material = mr->MaterialIn(0);
      if (!material) material = DefaultMaterial();
      DrawInstance inst{model, glm::inverseTranspose(glm::mat3(model)), glm::vec4(1.f)};
      if (material->Kind() == Material::ShaderKind::Sky) continue;  // the sky is drawn from RenderSettings
      if (material->IsTransparent()) {
        TransparentItem item;
        item.Distance = glm::dot(wb.Center() - pass.Position, forward);
        item.DrawnMesh = *mesh;
        item.DrawnMaterial = material;
        item.Texture = material->MainTexture();
        item.ReceivesShadows = mr->ReceivesShadows();
        item.Instance = inst;
        pass.Transparent.push_back(std::move(item));
        continue;
      }
      auto key = std::make_tuple((*mesh)->Id(), material->Id(), mr->ReceivesShadows());
      auto [it, fresh] = batchIndex.emplace(key, pass.Opaque.size());
      if (fresh) {
        MeshBatch batch;
        batch.DrawnMesh = *mesh;
        batch.DrawnMaterial = material;
        batch.ReceivesShadows = mr->ReceivesShadows();
        pass.Opaque.push_back(std::move(batch));
      }
      pass.Opaque[it->second].Instances.push_back(inst);
    } else if (auto* sr = dynamic_cast<SpriteRenderer*>(r)) {
      glm::vec2 s = sr->DrawnSize();
      if (!sr->Sprite() || s.x <= 0.f || s.y <= 0.f) continue;
      glm::mat4 model = go.GetTransform().LocalToWorldMatrix() * glm::scale(glm::mat4(1.f), glm::vec3(s, 1.f));
      glm::vec3 center(model[3]);
      float radius = glm::length(glm::vec3(model[0]) + glm::vec3(model[1])) * 0.5f;
      if (!frustum.SphereVisible(center, radius)) {
        ++pass.CulledRenderers;
        continue;
      }
      ++pass.DrawnRenderers;
      TransparentItem item;
      item.Distance = glm::dot(center - pass.Position, forward);
      item.Texture = sr->Sprite();
      item.Instance = DrawInstance{model, glm::mat3(1.f), sr->Color()};
      pass.Transparent.push_back(std::move(item));
    } else if (auto* cr = dynamic_cast<CharacterRenderer*>(r)) {
      std::shared_ptr<Material> material = cr->MaterialIn(0);
      if (!material) material = CharacterMaterial();
      m_Parts.clear();
      cr->CollectParts(m_Parts);
      ++pass.DrawnRenderers;
      for (const CharacterRenderer::PartDraw& part : m_Parts) {
        auto key = std::make_tuple(part.PartMesh->Id(), material->Id(), cr->ReceivesShadows());
        auto [it, fresh] = batchIndex.emplace(key, pass.Opaque.size());
        if (fresh) pass.Opaque.push_back(MeshBatch{part.PartMesh, material, cr->ReceivesShadows(), {}});
        pass.Opaque[it->second].Instances.push_back(
            DrawInstance{part.World, glm::inverseTranspose(glm::mat3(part.World)), part.Color});
      }
    } else if (auto* pr = dynamic_cast<ParticleRenderer*>(r)) {
      const ParticleEffect* effect = pr->Effect();
      if (!effect || effect->Particles().empty()) continue;
      ++pass.DrawnRenderers;
      for (const Particle& p : effect->Particles()) {
        if (p.Size <= 0.f || !frustum.SphereVisible(p.Position, p.Size)) continue;
        glm::mat4 model(glm::vec4(pass.Right * p.Size, 0.f), glm::vec4(pass.Up * p.Size, 0.f), glm::vec4(forward, 0.f),
                        glm::vec4(p.Position, 1.f));
        TransparentItem item;
        item.Distance = glm::dot(p.Position - pass.Position, forward);
        item.Texture = pr->Texture();
        item.Additive = pr->Additive();
        item.Instance = DrawInstance{model, glm::mat3(1.f), p.Color};
        pass.Transparent.push_back(std::move(item));
      }
    }
  }

  std::stable_sort(pass.Transparent.begin(), pass.Transparent.end(),
                   [](const TransparentItem& a, const TransparentItem& b) { return a.Distance > b.Distance; });
}

}  // namespace engine
