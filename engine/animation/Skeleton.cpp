#include "engine/animation/Skeleton.h"

#include "engine/animation/JsonVector.h"
#include "engine/core/FileText.h"

#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/MathUtil.h"

namespace engine {

Skeleton::Skeleton(std::string name, std::vector<Bone> bones) : m_Name(std::move(name)), m_Bones(std::move(bones)) {
  for (size_t i = 0; i < m_Bones.size(); ++i) {
    const Bone& b = m_Bones[i];
    if (b.Parent >= static_cast<int32_t>(i) || b.Parent < -1)
      throw std::runtime_error("Skeleton \"" + m_Name + "\": bone \"" + b.Name + "\" must come after its parent");
    if (!m_Index.emplace(b.Name, static_cast<int32_t>(i)).second)
      throw std::runtime_error("Skeleton \"" + m_Name + "\": duplicate bone \"" + b.Name + "\"");
    glm::mat4 local = glm::translate(glm::mat4(1.f), b.BindPosition) * glm::mat4_cast(b.BindRotation);
    m_BindModel.push_back(b.Parent < 0 ? local : m_BindModel[static_cast<size_t>(b.Parent)] * local);
    m_InverseBind.push_back(glm::inverse(m_BindModel.back()));
  }
}

int32_t Skeleton::FindBone(const std::string& name) const {
  auto it = m_Index.find(name);
  return it == m_Index.end() ? -1 : it->second;
}

std::vector<BoneTransform> Skeleton::BindPose() const {
  std::vector<BoneTransform> pose(m_Bones.size());
  for (size_t i = 0; i < m_Bones.size(); ++i) pose[i] = {m_Bones[i].BindPosition, m_Bones[i].BindRotation};
  return pose;
}

void Skeleton::ModelMatrices(const std::vector<BoneTransform>& pose, std::vector<glm::mat4>& out) const {
  out.resize(m_Bones.size());
  for (size_t i = 0; i < m_Bones.size() && i < pose.size(); ++i) {
    glm::mat4 local = glm::translate(glm::mat4(1.f), pose[i].Position) * glm::mat4_cast(pose[i].Rotation);
    out[i] = m_Bones[i].Parent < 0 ? local : out[static_cast<size_t>(m_Bones[i].Parent)] * local;
  }
}

std::shared_ptr<const Skeleton> Skeleton::Parse(const std::string& jsonText, const std::string& sourceName) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(jsonText);
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(sourceName + ": not valid JSON (" + e.what() + ")");
  }
  try {
    std::vector<Bone> bones;
    std::unordered_map<std::string, int32_t> seen;
    for (auto& jb : j.at("bones")) {
      Bone b;
      b.Name = jb.at("name").get<std::string>();
      std::string parent = jb.value("parent", std::string());
      if (!parent.empty()) {
        auto it = seen.find(parent);
        if (it == seen.end())
          throw std::runtime_error(sourceName + ": bone \"" + b.Name + "\" names unknown parent \"" + parent + "\"");
        b.Parent = it->second;
      }
      if (jb.contains("position")) b.BindPosition = ReadVec3(jb["position"], sourceName + " bone " + b.Name);
      if (jb.contains("rotation"))
        b.BindRotation = EulerDegrees(ReadVec3(jb["rotation"], sourceName + " bone " + b.Name));
      seen[b.Name] = static_cast<int32_t>(bones.size());
      bones.push_back(std::move(b));
    }
    return std::make_shared<const Skeleton>(j.value("name", sourceName), std::move(bones));
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(sourceName + ": " + e.what());
  }
}

std::shared_ptr<const Skeleton> Skeleton::Load(const std::string& path) {
  const FileText::Result file = FileText::Read(path);
  if (!file.Text) throw std::runtime_error("Cannot read skeleton: " + file.Error);
  return Parse(*file.Text, path);
}

}  // namespace engine
