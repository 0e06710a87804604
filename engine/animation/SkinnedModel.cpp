/*
 * Builds models from parts bound to a skeleton, generates their meshes and deforms weighted meshes
 * on the CPU. Load reads the text and Parse loads the skeleton first, because each part's bone
 * name is resolved to an index in it; the constructor then checks those indices again for models
 * built in code. Box, rounded and ellipsoid shapes are made around the origin and placed by the
 * part's Offset. SkinPart is separate from this path and works from per-vertex joints and weights.
 */
#include "engine/animation/SkinnedModel.h"

#include "engine/core/FileText.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include <sstream>
#include <stdexcept>
#include "engine/core/MathUtil.h"
#include "engine/resources/ContentReader.h"

namespace engine {

SkinnedModel::SkinnedModel(std::string name, std::shared_ptr<const Skeleton> skeleton, std::vector<ModelPart> parts)
    : m_Name(std::move(name)), m_Skeleton(std::move(skeleton)), m_Parts(std::move(parts)) {
  // Must come before the loop, which asks the skeleton for its bone count.
  if (!m_Skeleton) throw std::runtime_error("Model \"" + m_Name + "\" has no skeleton");
  for (auto& p : m_Parts)
    if (p.Bone < 0 || p.Bone >= m_Skeleton->BoneCount())
      throw std::runtime_error("Model \"" + m_Name + "\": part \"" + p.Name + "\" is bound to no bone");
}

// Blends up to four bone matrices per vertex and writes the moved mesh to out, whose buffers are
// resized and so can be reused from call to call. The matrices are indexed by bone and must
// already include the inverse bind, as Animator::SkinningMatrices returns them. The part's Bone
// and Offset play no role here. A bad joint throws midway, leaving out partly written.
void SkinnedModel::SkinPart(const ModelPart& part, const std::vector<glm::mat4>& skinning, MeshData& out) {
  const MeshData& m = part.Mesh;
  if (part.Weights.size() != m.Positions.size() || part.Joints.size() != m.Positions.size())
    throw std::invalid_argument("SkinPart: part \"" + part.Name + "\" needs one joint set and weight set per vertex");
  out.Indices = m.Indices;
  out.Uvs = m.Uvs;
  out.Positions.resize(m.Positions.size());
  out.Normals.resize(m.Normals.size());
  for (size_t v = 0; v < m.Positions.size(); ++v) {
    glm::mat4 blend(0.f);
    float total = 0.f;
    for (int k = 0; k < 4; ++k) {
      float w = part.Weights[v][k];
      // An unused slot is skipped before its joint is checked, so its index may hold anything.
      if (w <= 0.f) continue;
      uint32_t j = part.Joints[v][k];
      if (j >= skinning.size())
        throw std::invalid_argument("SkinPart: part \"" + part.Name + "\" names a bone out of range");
      // Weights 0.5 and 0.25 sum to 0.75; dividing by that total below turns them into 2/3 and
      // 1/3, which also brings the matrix's bottom right element back to 1.
      blend += skinning[j] * w;
      total += w;
    }
    // Weights that do not add up to one are normalised; none at all keeps the bind pose.
    blend = total > 0.f ? blend / total : glm::mat4(1.f);
    out.Positions[v] = glm::vec3(blend * glm::vec4(m.Positions[v], 1.f));
    // A mesh without normals stays without. The upper 3x3 drops the translation, and normalising
    // restores the length that blending rotations shortens.
    if (v < m.Normals.size()) out.Normals[v] = glm::normalize(glm::mat3(blend) * m.Normals[v]);
  }
}

// Gives each face its own four vertices, 24 in all with 36 indices, since a shared corner could
// not hold three different normals.
MeshData SkinnedModel::BoxMesh(glm::vec3 size, glm::vec3 center) {
  MeshData m;
  glm::vec3 h = size * 0.5f;
  // Each face: normal, and two axes spanning it with u × v = normal. In the
  // game's left-handed world a face seen from outside is counter-clockwise when
  // (b − a) × (c − a) points away from the normal, hence the order 0, 2, 1.
  const glm::vec3 faces[6][3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                 {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                 {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};
  for (auto& f : faces) {
    uint32_t base = static_cast<uint32_t>(m.Positions.size());
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (auto c : corners) {
      // The bracket is a cube corner with coordinates of -1 or 1, which h scales to the box: for
      // size (2, 4, 6), corner (1, 1, -1) lands at (1, 2, -3) from the center.
      m.Positions.push_back(center + h * (f[0] + f[1] * c.x + f[2] * c.y));
      m.Normals.push_back(f[0]);
      m.Uvs.push_back((c + 1.f) * 0.5f);
    }
    for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) m.Indices.push_back(base + i);
  }
  return m;
}

namespace {
// The six faces of a cube as (normal, u axis, v axis) with u × v = normal,
// wound like BoxMesh so faces seen from outside are counter-clockwise.
const glm::vec3 kFaces[6][3] = {{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                                {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                                {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}}};

// A cube of grids whose every point p (in [-1, 1]^3) is moved by place(p),
// which returns the position and normal.
template <class Place>
MeshData CubeGrid(int32_t segments, Place place) {
  MeshData m;
  // At least one cell per side, which also keeps the divisions by n below from dividing by zero.
  const int32_t n = segments < 1 ? 1 : segments;
  for (auto& f : kFaces) {
    // Faces share no vertices, so indices are offset by what earlier faces added. With n = 2 a
    // face has 9 vertices and 8 triangles, the whole cube 54 and 48.
    const uint32_t base = static_cast<uint32_t>(m.Positions.size());
    for (int32_t j = 0; j <= n; ++j)
      for (int32_t i = 0; i <= n; ++i) {
        const float u = -1.f + 2.f * float(i) / float(n), v = -1.f + 2.f * float(j) / float(n);
        auto [pos, normal] = place(f[0] + f[1] * u + f[2] * v, f[0]);
        m.Positions.push_back(pos);
        m.Normals.push_back(normal);
        m.Uvs.push_back({(u + 1.f) * 0.5f, (v + 1.f) * 0.5f});
      }
    const uint32_t row = uint32_t(n) + 1;
    for (uint32_t j = 0; j < uint32_t(n); ++j)
      for (uint32_t i = 0; i < uint32_t(n); ++i) {
        // Corners of one cell, in BoxMesh's order 0, 1, 2, 3. For n = 2, the first cell of the
        // first face is 0, 1, 4, 3.
        const uint32_t a = base + j * row + i, b = a + 1, c = a + row + 1, d = a + row;
        for (uint32_t k : {a, c, b, a, d, c}) m.Indices.push_back(k);
      }
  }
  return m;
}
}  // namespace

MeshData SkinnedModel::RoundedBoxMesh(glm::vec3 size, float radius, glm::vec3 center, int32_t segments) {
  const glm::vec3 h = size * 0.5f;
  // A radius above the smallest half extent would make the core negative and turn the clamp bounds
  // around.
  const float r = std::clamp(radius, 0.f, std::min({h.x, h.y, h.z}));
  const glm::vec3 core = h - glm::vec3(r);
  return CubeGrid(segments, [&](glm::vec3 p, glm::vec3 faceNormal) {
    // A point of the box surface, pulled in to the core and pushed out by r
    // along its direction from the core: flat faces, rounded edges and corners.
    const glm::vec3 q = p * h;
    // Example: size 2, radius 0.5, so the core reaches 0.5. The face centre (1, 0, 0) has inner
    // (0.5, 0, 0) and stays at (1, 0, 0); the corner (1, 1, 1) has inner (0.5, 0.5, 0.5) and is
    // drawn in to about 0.79 on each axis.
    const glm::vec3 inner = glm::clamp(q, -core, core);
    const glm::vec3 d = q - inner;
    const float len = glm::length(d);
    // With radius 0 the core is the whole box and d vanishes, so the face normal stands in and the
    // edges stay hard.
    const glm::vec3 normal = len > 1e-6f ? d / len : faceNormal;
    return std::pair<glm::vec3, glm::vec3>(center + inner + normal * r, normal);
  });
}

MeshData SkinnedModel::EllipsoidMesh(glm::vec3 radii, glm::vec3 center, int32_t segments) {
  return CubeGrid(segments, [&](glm::vec3 p, glm::vec3) {
    // p lies on the cube's surface, so its length is at least 1 and normalising is defined.
    const glm::vec3 dir = glm::normalize(p);
    // Dividing by the radii gives the true surface normal, not the direction from the center: with
    // radii (2, 1, 1), the direction (0.71, 0.71, 0) has the normal (0.45, 0.89, 0). No radius may
    // be zero.
    return std::pair<glm::vec3, glm::vec3>(center + dir * radii, glm::normalize(dir / radii));
  });
}

std::shared_ptr<const SkinnedModel> SkinnedModel::Load(const std::string& path) {
  const FileText::Result file = FileText::Read(path, ContentFile::MAX_FILE_BYTES);
  if (!file.Text) throw std::runtime_error("Cannot read model: " + file.Error);
  return Parse(*file.Text, path);
}

std::shared_ptr<const SkinnedModel> SkinnedModel::Parse(const std::string& text, const std::string& path) {
  const ContentFile file(path, text);
  const ContentNode j = file.Root().AsObject();
  constexpr float MAX_SIZE = 100.f;
  int32_t roundedSegments = ROUNDED_SEGMENTS, ellipsoidSegments = ELLIPSOID_SEGMENTS;
  if (j.Has("segments")) {
    const ContentNode s = j.Object("segments");
    if (s.Has("rounded")) roundedSegments = s.Integer("rounded", 1, MAX_SEGMENTS);
    // One segment would leave only the cube's corners and so a box; two is the least that adds
    // points between them.
    if (s.Has("ellipsoid")) ellipsoidSegments = s.Integer("ellipsoid", 2, MAX_SEGMENTS);
  }
  // The skeleton path is relative to the model file's folder.
  auto skeleton = Skeleton::Load((std::filesystem::path(path).parent_path() / j.Text("skeleton", 1024)).string());
  std::vector<ModelPart> parts;
  for (const ContentNode& jp : j.List("parts", MAX_PARTS)) {
    ModelPart p;
    p.Name = jp.Text("name", 256);
    const std::string bone = jp.Text("bone", 256);
    p.Bone = skeleton->FindBone(bone);
    if (p.Bone < 0) jp.Fail("bone", "part \"" + p.Name + "\" names unknown bone \"" + bone + "\"");
    auto centerOf = [&](const ContentNode& shape) {
      return shape.Has("center") ? shape.Vec3("center", -MAX_SIZE, MAX_SIZE) : glm::vec3(0.f);
    };
    glm::vec3 center(0.f);
    // A part's own segment count wins over the model's, which wins over the built-in one.
    const auto segments = [&](int32_t fallback, int32_t least) {
      return jp.Has("segments") ? jp.Integer("segments", least, MAX_SEGMENTS) : fallback;
    };
    // Shapes are tried in this order, so a part giving both box and rounded becomes a box.
    if (jp.Has("box")) {
      const ContentNode box = jp.Object("box");
      center = centerOf(box);
      // Built around the origin, with the center kept for Offset; passing it here as well would
      // move the part twice.
      p.Mesh = BoxMesh(box.Vec3("size", 0.f, MAX_SIZE), glm::vec3(0.f));
    } else if (jp.Has("rounded")) {
      const ContentNode r = jp.Object("rounded");
      center = centerOf(r);
      p.Mesh = RoundedBoxMesh(r.Vec3("size", 0.f, MAX_SIZE), r.Number("radius", 0.f, MAX_SIZE), glm::vec3(0.f),
                              segments(roundedSegments, 1));
    } else if (jp.Has("ellipsoid")) {
      const ContentNode e = jp.Object("ellipsoid");
      center = centerOf(e);
      const glm::vec3 radii = e.Vec3("radii", 1e-6f, MAX_SIZE);
      p.Mesh = EllipsoidMesh(radii, glm::vec3(0.f), segments(ellipsoidSegments, 2));
    } else {
      jp.Fail("", "part \"" + p.Name + "\" has no shape (box, rounded or ellipsoid)");
    }
    const glm::quat turn =
        jp.Has("rotation") ? EulerDegrees(jp.Vec3("rotation", -720.f, 720.f)) : glm::quat(1, 0, 0, 0);
    // Turns first and moves second, so the rotation is about the shape's own center and not the
    // bone's origin.
    p.Offset = glm::translate(glm::mat4(1.f), center) * glm::mat4_cast(turn);
    p.Tinted = jp.Has("tint") ? jp.Flag("tint") : true;
    if (jp.Has("color")) {
      // Three numbers leave alpha at 1; a fourth sets it.
      const std::vector<ContentNode> c = jp.List("color", 4, 3);
      if (c.size() >= 3)
        p.Color = {c[0].AsNumber(0.f, 1.f), c[1].AsNumber(0.f, 1.f), c[2].AsNumber(0.f, 1.f),
                   c.size() > 3 ? c[3].AsNumber(0.f, 1.f) : 1.f};
    }
    parts.push_back(std::move(p));
  }
  return std::make_shared<const SkinnedModel>(j.Has("name") ? j.Text("name", 256) : path, std::move(skeleton),
                                              std::move(parts));
}

}  // namespace engine
