/*
 * Turns the enabled cameras, renderers and blob shadows into per-camera lists of culled, batched
 * and sorted draw data. Build works out the lighting that the passes share, takes back lent
 * storage, then runs one PassBuilder per camera. Within a pass the order is fixed: Begin sets the
 * frustum that the draw callbacks cull against, renderers describe themselves, AddShadows uses the
 * receivers they left behind, and Finish sorts and publishes the batches. Instance vectors move
 * from builder to pass in Finish and return through Reclaim at the next Build, so builder and pass
 * stay paired by index.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/CharacterDrawer.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkyAndFog.h"

namespace engine {
namespace {

const std::shared_ptr<Material>& DefaultMaterial() {
  static auto material =
      std::make_shared<Material>("Default", Material::ShaderKind::Lit, glm::vec4(0.8f, 0.8f, 0.8f, 1.f));
  return material;
}

// One shared white material lets equal parts of different characters fall into the same batch; the
// colour comes from each part's tint.
const std::shared_ptr<Material>& CharacterMaterial() {
  static auto material = std::make_shared<Material>("Character", Material::ShaderKind::Lit, glm::vec4(1.f));
  return material;
}

// The six planes of a view-projection matrix (GL clip conventions), normalised so
// that a sphere test is a dot product.
struct Frustum {
  std::array<glm::vec4, 6> Planes{};
  void Set(const glm::mat4& m) {
    // glm indexes by column first, so r0 to r3 are the rows of m.
    glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // Inside means -w <= x <= w in clip space, and likewise for y and z; x + w >= 0 becomes the
    // plane r3 + r0, and so on.
    Planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (auto& p : Planes) p /= glm::length(glm::vec3(p));
  }
  // False only when the sphere lies wholly outside one plane: at signed distance -3 a radius of 2
  // is rejected and a radius of 4 kept. Near a corner an unseen sphere can still pass, which costs
  // a draw but hides nothing.
  bool SphereVisible(glm::vec3 c, float r) const {
    for (const auto& p : Planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

// Layers outside 0 to 31 show for every camera, which also keeps the shift within the mask's 32
// bits. Mask 5 shows layers 0 and 2 and hides layer 1.
bool LayerVisible(uint32_t mask, int32_t layer) { return layer < 0 || layer > 31 || ((mask >> layer) & 1u) != 0; }

// How much of the zenith colour mixes into the light from the sky, and how
// dark the light bounced from the ground is, relative to the ambient colour.
constexpr float SKY_AMBIENT_GAIN = 1.15f;
constexpr float SKY_AMBIENT_TINT = 0.2f;
constexpr float GROUND_AMBIENT_GAIN = 0.6f;

struct BatchKey {
  uint64_t MeshId, MaterialId;
  bool Receives;
  bool operator==(const BatchKey& o) const {
    return MeshId == o.MeshId && MaterialId == o.MaterialId && Receives == o.Receives;
  }
};
// Shifting MaterialId leaves the lowest bit for Receives. Different keys may still hash alike;
// operator== tells them apart.
struct BatchKeyHash {
  size_t operator()(const BatchKey& k) const {
    return std::hash<uint64_t>()(k.MeshId * 0x9E3779B97F4A7C15ull ^ (k.MaterialId << 1) ^ uint64_t(k.Receives));
  }
};

}  // namespace

// Gathers one camera's pass: it is the sink the renderers describe themselves
// to. Batches live on from frame to frame (found again by their key), so a
// steady scene gathers without allocating.
class RenderQueue::PassBuilder final : public DrawSink {
 public:
  void Begin(CameraPass& pass, const Camera& camera, glm::ivec2 size, const FrameLighting& lighting) {
    m_Pass = &pass;
    for (MeshBatch& b : m_Batches) b.Instances.clear();
    pass.Transparent.clear();
    pass.Particles.clear();
    pass.Shadows.clear();
    m_Receivers.clear();
    pass.Source = &camera;
    pass.View = camera.ViewMatrix();
    // Under fog nothing beyond its end can be seen: the far plane stops there.
    pass.FarClip =
        lighting.Fog && lighting.FogEnd > camera.Near() ? std::min(camera.Far(), lighting.FogEnd) : camera.Far();
    // A target of zero height gets an aspect of 1 instead of a division by zero.
    float aspect = size.y > 0 ? float(size.x) / float(size.y) : 1.f;
    // A far plane of 1000 with fog ending at 300 gives a clip distance of 300. A fog end at or
    // before the near plane is ignored, as it would leave no depth range.
    pass.Projection = camera.ProjectionMatrix(aspect, pass.FarClip);
    const Transform& ct = camera.GetTransform();
    pass.Position = ct.Position();
    pass.Right = ct.Right();
    pass.Up = ct.Up();
    pass.Forward = ct.Forward();
    pass.Clear = camera.GetClearMode();
    pass.ClearColor = camera.BackgroundColor();
    pass.DrawnRenderers = pass.CulledRenderers = 0;
    m_Frustum.Set(pass.Projection * pass.View);
  }

  // Counts the renderer as drawn when any of its items was, culled when all were.
  void Describe(const Renderer& r, std::vector<CharacterDrawer::PartDraw>& parts) {
    // Both counters cover a single renderer; one that reports nothing, or only null meshes, enters
    // neither total.
    m_Drawn = m_Culled = 0;
    if (auto* cr = dynamic_cast<const CharacterDrawer*>(&r)) {
      DescribeCharacter(*cr, parts);
    } else {
      r.Describe(*this);
    }
    if (m_Drawn > 0)
      ++m_Pass->DrawnRenderers;
    else if (m_Culled > 0)
      ++m_Pass->CulledRenderers;
  }

  // Culls by the sphere around the world bounds, then sends the mesh to the transparent list or to
  // an opaque batch. Null or empty meshes and sky materials return before the counters are
  // touched.
  void DrawMesh(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, const glm::mat4& model,
                glm::vec4 tint, bool receivesShadows) override {
    if (!mesh || mesh->Data().Indices.empty()) return;
    const std::shared_ptr<Material>& m = material ? material : DefaultMaterial();
    if (m->Kind() == Material::ShaderKind::Sky) return;  // the sky is drawn from SkyAndFog
    Bounds wb = mesh->LocalBounds().Transformed(model);
    if (!m_Frustum.SphereVisible(wb.Center(), glm::length(wb.Extents()))) {
      ++m_Culled;
      return;
    }
    ++m_Drawn;
    CameraPass& pass = *m_Pass;
    // Depth along the view direction, not straight-line distance; it is negative for a centre
    // behind the camera.
    float distance = glm::dot(wb.Center() - pass.Position, pass.Forward);
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale.
    DrawInstance inst{model, glm::inverseTranspose(glm::mat3(model)), tint};
    if (m->IsTransparent()) {
      TransparentItem& item = pass.Transparent.emplace_back();
      item.Kind = TransparentItem::ItemKind::Mesh;
      item.Distance = distance;
      item.DrawnMesh = mesh;
      item.DrawnMaterial = m;
      item.Texture = m->MainTexture();
      item.ReceivesShadows = receivesShadows;
      item.Instance = inst;
      return;
    }
    // Only opaque meshes that passed culling get here, so shadows land on neither transparent nor
    // culled surfaces.
    if (receivesShadows) m_Receivers.push_back(wb);
    MeshBatch& batch = BatchFor(mesh, m, receivesShadows);
    // The sphere's near side, held at 0 once it reaches the camera: centre depth 10 with radius 3
    // gives 7, centre depth 2 gives 0.
    float nearest = std::max(distance - glm::length(wb.Extents()), 0.f);
    // An empty batch still carries an older Nearest, so the first instance overwrites it and later
    // ones take the minimum.
    batch.Nearest = batch.Instances.empty() ? nearest : std::min(batch.Nearest, nearest);
    batch.Instances.push_back(inst);
  }

  void DrawPicture(const std::shared_ptr<Picture>& picture, const glm::mat4& model, glm::vec4 tint) override {
    if (!picture) return;
    glm::vec3 center(model[3]);
    // Half the diagonal of the quad, whose edges are the model's first two columns: edges of 3 and
    // 4 at right angles give 2.5.
    float radius = glm::length(glm::vec3(model[0]) + glm::vec3(model[1])) * 0.5f;
    if (!m_Frustum.SphereVisible(center, radius)) {
      ++m_Culled;
      return;
    }
    ++m_Drawn;
    TransparentItem& item = m_Pass->Transparent.emplace_back();
    item.Kind = TransparentItem::ItemKind::Picture;
    item.Distance = glm::dot(center - m_Pass->Position, m_Pass->Forward);
    item.Texture = picture;
    item.Instance = DrawInstance{model, glm::mat3(1.f), tint};
  }

  void DrawParticles(const std::vector<Particle>& particles, const std::shared_ptr<Picture>& texture,
                     bool additive) override {
    CameraPass& pass = *m_Pass;
    // The effects of a pass share one particle list; first marks where this effect's run begins.
    const size_t first = pass.Particles.size();
    glm::vec3 sum(0.f);
    for (const Particle& p : particles) {
      if (p.Size <= 0.f || p.Color.w <= 0.f) continue;
      if (!m_Frustum.SphereVisible(p.Position, p.Size)) continue;
      pass.Particles.push_back(ParticleInstance{glm::vec4(p.Position, p.Size), p.Color});
      sum += p.Position;
    }
    const size_t count = pass.Particles.size() - first;
    // An effect that had particles counts as culled even if they were dropped for zero size or
    // alpha rather than for being out of view.
    if (count == 0) {
      if (!particles.empty()) ++m_Culled;
      return;
    }
    ++m_Drawn;
    auto depth = [&](const ParticleInstance& p) {
      return glm::dot(glm::vec3(p.PositionSize) - pass.Position, pass.Forward);
    };
    // Blended particles draw back to front inside the effect; added ones in any order.
    if (!additive)
      std::sort(pass.Particles.begin() + long(first), pass.Particles.end(),
                [&](const ParticleInstance& a, const ParticleInstance& b) { return depth(a) > depth(b); });
    TransparentItem& item = pass.Transparent.emplace_back();
    item.Kind = TransparentItem::ItemKind::Particles;
    // The whole effect sorts as one item, at the average depth of its kept particles.
    item.Distance = glm::dot(sum / float(count) - pass.Position, pass.Forward);
    item.Texture = texture;
    item.Additive = additive;
    item.FirstParticle = uint32_t(first);
    item.ParticleCount = uint32_t(count);
  }

  // Shadow decals on the top of the highest visible receiving surface that
  // lies under each blob's reach and not above its position.
  void AddShadows(const std::vector<const BlobShadow*>& blobs) {
    CameraPass& pass = *m_Pass;
    for (const BlobShadow* blob : blobs) {
      glm::vec3 p = blob->GetTransform().Position();
      glm::vec2 half = blob->Footprint();
      float soft = std::max(blob->Radius(), 0.01f);
      glm::vec2 reach = half + glm::vec2(soft);
      float ground = -INFINITY;
      for (const Bounds& b : m_Receivers) {
        glm::vec3 lo = b.Min(), hi = b.Max();
        // Surfaces that merely touch the reach do not count: a blob at x 0 with reach 1 misses one
        // that starts at x 1.
        if (p.x + reach.x <= lo.x || p.x - reach.x >= hi.x || p.z + reach.y <= lo.z || p.z - reach.y >= hi.z) continue;
        // The 0.05 margin still accepts a surface slightly above the blob's position. With the
        // blob at height 2 and tops at 0, 1.5 and 3, ground ends up 1.5.
        if (hi.y <= p.y + 0.05f && hi.y > ground) ground = hi.y;
      }
      if (ground == -INFINITY) continue;
      glm::vec3 center(p.x, ground, p.z);
      if (!m_Frustum.SphereVisible(center, glm::length(half) + soft)) continue;
      pass.Shadows.push_back(ShadowDecal{center, soft, half, std::clamp(blob->Strength(), 0.f, 1.f)});
    }
  }

  // Hands the non-empty batches to the pass, nearest first (the depth test then
  // spares the fragments behind them); drops batches unused for a while.
  void Finish() {
    CameraPass& pass = *m_Pass;
    // Reclaim has already taken the instance vectors out, so this does not free their storage.
    pass.Opaque.clear();
    for (size_t i = 0; i < m_Batches.size(); ++i) {
      MeshBatch& b = m_Batches[i];
      if (!b.Instances.empty()) {
        m_Idle[i] = 0;
      } else if (++m_Idle[i] > IDLE_FRAMES) {
        // Releases the batch's hold on mesh and material; the entry and its key stay until Sweep
        // removes them or BatchFor revives them.
        b.DrawnMesh.reset();
        b.DrawnMaterial.reset();
      }
    }
    // Sweep moves batches, so it must run before m_Order and m_Lent record their indices.
    if (++m_FramesSinceSweep > IDLE_FRAMES) Sweep();
    m_Order.clear();
    for (size_t i = 0; i < m_Batches.size(); ++i)
      if (!m_Batches[i].Instances.empty()) m_Order.push_back(uint32_t(i));
    std::sort(m_Order.begin(), m_Order.end(), [&](uint32_t a, uint32_t b) {
      // Backdrops go last whatever their distance; equal depths fall back to the batch index, so
      // the order is fully determined.
      const MeshBatch &x = m_Batches[a], &y = m_Batches[b];
      const bool xBack = x.DrawnMaterial->IsBackdrop(), yBack = y.DrawnMaterial->IsBackdrop();
      if (xBack != yBack) return yBack;
      if (x.Nearest != y.Nearest) return x.Nearest < y.Nearest;
      return a < b;
    });
    // Swapping keeps every batch's storage alive across frames.
    for (uint32_t i : m_Order) {
      MeshBatch& out = pass.Opaque.emplace_back();
      MeshBatch& b = m_Batches[i];
      out.DrawnMesh = b.DrawnMesh;
      out.DrawnMaterial = b.DrawnMaterial;
      out.ReceivesShadows = b.ReceivesShadows;
      out.Nearest = b.Nearest;
      out.Instances.swap(b.Instances);
    }
    // m_Lent[k] names the batch whose storage pass.Opaque[k] now holds; Reclaim relies on this
    // pairing.
    m_Lent.assign(m_Order.begin(), m_Order.end());
    // Equal distances keep the order the renderers described themselves in.
    std::sort(pass.Transparent.begin(), pass.Transparent.end(),
              [](const TransparentItem& a, const TransparentItem& b) { return a.Distance > b.Distance; });
  }

  // Takes back the instance storage lent to pass in the last Finish.
  void Reclaim(CameraPass& pass) {
    for (size_t k = 0; k < m_Lent.size() && k < pass.Opaque.size(); ++k) {
      // Emptied before the swap, so the batch gets its capacity back without last frame's
      // instances.
      pass.Opaque[k].Instances.clear();
      m_Batches[m_Lent[k]].Instances.swap(pass.Opaque[k].Instances);
    }
    m_Lent.clear();
  }

 private:
  // A batch lets go of its mesh at the 121st empty Finish in a row.
  static constexpr int32_t IDLE_FRAMES = 120;

  // The returned reference holds only until the next call, since adding a batch may move
  // m_Batches.
  MeshBatch& BatchFor(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, bool receives) {
    BatchKey key{mesh->Id(), material->Id(), receives};
    auto [it, fresh] = m_Index.try_emplace(key, m_Batches.size());
    if (fresh) {
      m_Batches.push_back(MeshBatch{mesh, material, receives, {}, 0.f});
      m_Idle.push_back(0);
    }
    MeshBatch& b = m_Batches[it->second];
    if (!b.DrawnMesh) {  // revived after idling
      b.DrawnMesh = mesh;
      b.DrawnMaterial = material;
    }
    return b;
  }

  // Forgets batches idle for a while (their mesh or material may be gone).
  void Sweep() {
    m_FramesSinceSweep = 0;
    bool any = false;
    for (const MeshBatch& b : m_Batches) any |= !b.DrawnMesh;
    if (!any) return;
    // Compacts in place, keeping m_Batches and m_Idle in step: if the second of three batches is
    // dead, the third moves from index 2 to 1.
    size_t w = 0;
    for (size_t i = 0; i < m_Batches.size(); ++i) {
      if (!m_Batches[i].DrawnMesh) continue;
      if (w != i) {
        m_Batches[w] = std::move(m_Batches[i]);
        m_Idle[w] = m_Idle[i];
      }
      ++w;
    }
    m_Batches.resize(w);
    m_Idle.resize(w);
    // Positions have shifted, so the stored indices are rebuilt from the surviving batches.
    m_Index.clear();
    for (size_t i = 0; i < m_Batches.size(); ++i) {
      const MeshBatch& b = m_Batches[i];
      m_Index.emplace(BatchKey{b.DrawnMesh->Id(), b.DrawnMaterial->Id(), b.ReceivesShadows}, i);
    }
  }

  // Slot 0's material serves all parts. Each part goes through DrawMesh and is culled by itself,
  // so one visible part makes the character count as drawn.
  void DescribeCharacter(const CharacterDrawer& cr, std::vector<CharacterDrawer::PartDraw>& parts) {
    std::shared_ptr<Material> material = cr.MaterialIn(0);
    if (!material) material = CharacterMaterial();
    parts.clear();
    cr.CollectParts(parts);
    for (const CharacterDrawer::PartDraw& part : parts)
      DrawMesh(part.PartMesh, material, part.World, part.Color, cr.ReceivesShadows());
  }

  // Points into the queue's m_Passes, so that vector must not be resized between Begin and Finish.
  CameraPass* m_Pass = nullptr;
  Frustum m_Frustum;
  int32_t m_Drawn = 0, m_Culled = 0;
  std::vector<MeshBatch> m_Batches;
  std::vector<int32_t> m_Idle;
  std::unordered_map<BatchKey, size_t, BatchKeyHash> m_Index;
  std::vector<uint32_t> m_Order, m_Lent;
  std::vector<Bounds> m_Receivers;
  int32_t m_FramesSinceSweep = 0;
};

// Defined here because destroying the unique_ptrs needs the complete PassBuilder, which the header
// only declares.
RenderQueue::RenderQueue() = default;
RenderQueue::~RenderQueue() = default;

void RenderQueue::BuildLighting() {
  FrameLighting& l = m_Lighting;
  // Starting from the defaults each frame leaves the light colour black when no light is active.
  l = FrameLighting{};
  if (const Light* light = Light::Active()) {
    l.LightDirection = glm::normalize(light->Direction());
    l.LightColor = glm::vec3(light->Color()) * light->Intensity();
  }
  l.Fog = SkyAndFog::FogOn();
  l.FogColor = glm::vec3(SkyAndFog::FogTint());
  l.FogStart = SkyAndFog::FogNear();
  l.FogEnd = SkyAndFog::FogFar();
  if (const auto& sky = SkyAndFog::Sky()) {
    l.HasSky = true;
    l.SkyZenith = glm::vec3(sky->HasColor(SkyAndFog::SKY_TINT) ? sky->GetColor(SkyAndFog::SKY_TINT) : sky->Color());
  }
  // The horizon takes the fog's colour, so that the fogged far geometry and the
  // far plane's cut melt into the sky; without fog a paler zenith.
  l.SkyHorizon = l.Fog ? l.FogColor : glm::mix(l.SkyZenith, glm::vec3(1.f), 0.35f);
  glm::vec3 ambient(SkyAndFog::Ambient());
  // Scales the brightest channel to 1, keeping hue but not brightness: (0.2, 0.4, 0.8) becomes
  // (0.25, 0.5, 1). The floor avoids dividing by zero under a black zenith.
  glm::vec3 hue = l.SkyZenith / std::max({l.SkyZenith.x, l.SkyZenith.y, l.SkyZenith.z, 1e-3f});
  // For that hue the mix gives (0.85, 0.9, 1) before the gain and the ambient colour are applied.
  l.AmbientSky = ambient * SKY_AMBIENT_GAIN * glm::mix(glm::vec3(1.f), hue, SKY_AMBIENT_TINT);
  l.AmbientGround = ambient * GROUND_AMBIENT_GAIN;
}

void RenderQueue::Build(glm::ivec2 size) {
  m_Size = size;
  BuildLighting();
  Camera::CollectEnabled(m_Cameras);
  while (m_Builders.size() < m_Cameras.size()) m_Builders.push_back(std::make_unique<PassBuilder>());
  // Every builder takes back what it lent to last frame's pass first.
  for (size_t i = 0; i < m_Passes.size(); ++i) m_Builders[i]->Reclaim(m_Passes[i]);
  // Must follow the Reclaim loop, since shrinking destroys passes, and precede BuildPass, since
  // builders keep pointers to them. m_Builders never shrinks, so each old pass still had its
  // builder.
  m_Passes.resize(m_Cameras.size());

  // Blob shadows nearest the (last) camera win when there are too many.
  m_Blobs.assign(BlobShadow::AllEnabled().begin(), BlobShadow::AllEnabled().end());
  if (!m_Cameras.empty() && m_Blobs.size() > size_t(BlobShadow::MAX_BLOB_SHADOWS)) {
    glm::vec3 eye = m_Cameras.back()->GetTransform().Position();
    auto nearer = [&](const BlobShadow* a, const BlobShadow* b) {
      return glm::distance(a->GetTransform().Position(), eye) < glm::distance(b->GetTransform().Position(), eye);
    };
    // Moves the nearest blobs to the front without ordering the rest, which the resize then cuts
    // off.
    std::nth_element(m_Blobs.begin(), m_Blobs.begin() + BlobShadow::MAX_BLOB_SHADOWS, m_Blobs.end(), nearer);
    m_Blobs.resize(size_t(BlobShadow::MAX_BLOB_SHADOWS));
    std::sort(m_Blobs.begin(), m_Blobs.end(), nearer);
  }
  for (size_t i = 0; i < m_Cameras.size(); ++i) BuildPass(*m_Cameras[i], m_Passes[i], i);
}

void RenderQueue::BuildPass(const Camera& camera, CameraPass& pass, size_t index) {
  PassBuilder& b = *m_Builders[index];
  b.Begin(pass, camera, m_Size, m_Lighting);
  uint32_t mask = camera.VisibleLayers();
  for (Renderer* r : Renderer::AllEnabled()) {
    if (!LayerVisible(mask, r->Owner().Layer())) continue;
    b.Describe(*r, m_Parts);
  }
  // Must follow the loop: the receivers are complete only once every visible renderer has
  // described itself.
  b.AddShadows(m_Blobs);
  b.Finish();
}

}  // namespace engine
