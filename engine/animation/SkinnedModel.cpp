#include "engine/animation/SkinnedModel.h"

#include "engine/animation/JsonVector.h"
#include "engine/core/FileText.h"

#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace engine {

SkinnedModel::SkinnedModel(std::string name, std::shared_ptr<const Skeleton> skeleton, std::vector<ModelPart> parts)
    : m_Name(std::move(name)), m_Skeleton(std::move(skeleton)), m_Parts(std::move(parts)) {
  if (!m_Skeleton) throw std::runtime_error("Model \"" + m_Name + "\" has no skeleton");
  for (auto& p : m_Parts)
    if (p.Bone < 0 || p.Bone >= m_Skeleton->BoneCount())
      throw std::runtime_error("Model \"" + m_Name + "\": part \"" + p.Name + "\" is bound to no bone");
}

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
      if (w <= 0.f) continue;
      uint32_t j = part.Joints[v][k];
      if (j >= skinning.size())
        throw std::invalid_argument("SkinPart: part \"" + part.Name + "\" names a bone out of range");
      blend += skinning[j] * w;
      total += w;
    }
    // Weights that do not add up to one are normalised; none at all keeps the bind pose.
    blend = total > 0.f ? blend / total : glm::mat4(1.f);
    out.Positions[v] = glm::vec3(blend * glm::vec4(m.Positions[v], 1.f));
    if (v < m.Normals.size()) out.Normals[v] = glm::normalize(glm::mat3(blend) * m.Normals[v]);
  }
}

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
      m.Positions.push_back(center + h * (f[0] + f[1] * c.x + f[2] * c.y));
      m.Normals.push_back(f[0]);
      m.Uvs.push_back((c + 1.f) * 0.5f);
    }
    for (uint32_t i : {0u, 2u, 1u, 0u, 3u, 2u}) m.Indices.push_back(base + i);
  }
  return m;
}

std::shared_ptr<const SkinnedModel> SkinnedModel::Load(const std::string& path) {
  const FileText::Result file = FileText::Read(path);
  if (!file.Text) throw std::runtime_error("Cannot read model: " + file.Error);
  try {
    nlohmann::json j = nlohmann::json::parse(*file.Text);
    auto skeleton =
        Skeleton::Load((std::filesystem::path(path).parent_path() / j.at("skeleton").get<std::string>()).string());
    std::vector<ModelPart> parts;
    for (auto& jp : j.at("parts")) {
      ModelPart p;
      p.Name = jp.at("name").get<std::string>();
      std::string bone = jp.at("bone").get<std::string>();
      p.Bone = skeleton->FindBone(bone);
      if (p.Bone < 0) throw std::runtime_error(path + ": part \"" + p.Name + "\" names unknown bone \"" + bone + "\"");
      auto& box = jp.at("box");
      p.Mesh = BoxMesh(ReadVec3(box.at("size"), path + ": box size"),
                       box.contains("center") ? ReadVec3(box.at("center"), path + ": box center") : glm::vec3(0.f));
      if (jp.contains("color")) {
        auto& c = jp["color"];
        p.Color = {c.at(0).get<float>(), c.at(1).get<float>(), c.at(2).get<float>(),
                   c.size() > 3 ? c.at(3).get<float>() : 1.f};
      }
      parts.push_back(std::move(p));
    }
    return std::make_shared<const SkinnedModel>(j.value("name", path), std::move(skeleton), std::move(parts));
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace engine
