/*
 * Builds a bone hierarchy and turns local poses into model-space matrices. Load reads the text,
 * Parse resolves parent names to indices, and the constructor checks the order and computes the
 * bind matrices with their inverses. Everything rests on a parent having a lower index than its
 * child, so that one forward pass finds the parent's matrix already finished.
 */
#include "engine/animation/Skeleton.h"

#include "engine/core/FileText.h"

#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/MathUtil.h"
#include "engine/resources/ContentReader.h"

namespace engine {

Skeleton::Skeleton(std::string name, std::vector<Bone> bones) : m_Name(std::move(name)), m_Bones(std::move(bones)) {
  for (size_t i = 0; i < m_Bones.size(); ++i) {
    const Bone& b = m_Bones[i];
    // Bone 2 may name 0, 1 or -1 as its parent; 2 or 3 throws, which also rules out cycles. More
    // than one bone may have -1.
    if (b.Parent >= static_cast<int32_t>(i) || b.Parent < -1)
      throw std::runtime_error("Skeleton \"" + m_Name + "\": bone \"" + b.Name + "\" must come after its parent");
    if (!m_Index.emplace(b.Name, static_cast<int32_t>(i)).second)
      throw std::runtime_error("Skeleton \"" + m_Name + "\": duplicate bone \"" + b.Name + "\"");
    glm::mat4 local = glm::translate(glm::mat4(1.f), b.BindPosition) * glm::mat4_cast(b.BindRotation);
    m_BindModel.push_back(b.Parent < 0 ? local : m_BindModel[static_cast<size_t>(b.Parent)] * local);
    // Takes a vertex from model space at bind time into the bone's own space, from where a posed
    // matrix carries it along.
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
  // A pose shorter than the skeleton writes only the matrices it has bones for; entries past the
  // skeleton's end are ignored.
  for (size_t i = 0; i < m_Bones.size() && i < pose.size(); ++i) {
    glm::mat4 local = glm::translate(glm::mat4(1.f), pose[i].Position) * glm::mat4_cast(pose[i].Rotation);
    out[i] = m_Bones[i].Parent < 0 ? local : out[static_cast<size_t>(m_Bones[i].Parent)] * local;
  }
}

std::shared_ptr<const Skeleton> Skeleton::Parse(const std::string& jsonText, const std::string& sourceName) {
  const ContentFile file(sourceName, jsonText);
  const ContentNode j = file.Root().AsObject();
  std::vector<Bone> bones;
  std::unordered_map<std::string, int32_t> seen;
  for (const ContentNode& jb : j.List("bones", MAX_BONES)) {
    Bone b;
    b.Name = jb.Text("name", 256);
    const std::string parent = jb.Has("parent") ? jb.Text("parent", 256) : std::string();
    if (!parent.empty()) {
      auto it = seen.find(parent);
      if (it == seen.end())
        jb.Fail("parent", "bone \"" + b.Name + "\" names unknown parent \"" + parent + "\"");
      else
        b.Parent = it->second;
    }
    if (jb.Has("position")) b.BindPosition = jb.Vec3("position", -MAX_EXTENT, MAX_EXTENT);
    if (jb.Has("rotation")) b.BindRotation = EulerDegrees(jb.Vec3("rotation", -720.f, 720.f));
    // Entered after the parent lookup, so a bone cannot name itself or a later one. A repeated
    // name replaces the entry here and is then rejected by the constructor.
    seen[b.Name] = static_cast<int32_t>(bones.size());
    bones.push_back(std::move(b));
  }
  return std::make_shared<const Skeleton>(j.Has("name") ? j.Text("name", 256) : sourceName, std::move(bones));
}

std::shared_ptr<const Skeleton> Skeleton::Load(const std::string& path) {
  const FileText::Result file = FileText::Read(path, ContentFile::MAX_FILE_BYTES);
  if (!file.Text) throw std::runtime_error("Cannot read skeleton: " + file.Error);
  return Parse(*file.Text, path);
}

}  // namespace engine
