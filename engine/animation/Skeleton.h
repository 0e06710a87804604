#pragma once
// The skeleton description (the avatar) of a character model: named bones in a
// hierarchy with their bind pose. Parents come before their children, so one
// pass from the front computes every bone's model-space matrix. Immutable once
// loaded; shared by clips, controllers and models through shared_ptr<const>.
//
// Content format (JSON): {"name": "...", "bones": [{"name": "Hips", "parent": "",
// "position": [x, y, z], "rotation": [ex, ey, ez]}, ...]}; rotations are Euler
// degrees in the engine's order (MathUtil's EulerDegrees); "parent" names an
// earlier bone or is empty for the root. Errors throw std::runtime_error naming
// the file or bone at fault.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

struct Bone {
  std::string Name;
  int32_t Parent = -1;          // index of an earlier bone, -1 for the root
  glm::vec3 BindPosition{0.f};  // local to the parent
  glm::quat BindRotation{1.f, 0.f, 0.f, 0.f};
};

// One bone's local pose (relative to its parent).
struct BoneTransform {
  glm::vec3 Position{0.f};
  glm::quat Rotation{1.f, 0.f, 0.f, 0.f};
};

class Skeleton {
 public:
  Skeleton() = default;
  Skeleton(std::string name, std::vector<Bone> bones);  // throws on a bad hierarchy

  static std::shared_ptr<const Skeleton> Parse(const std::string& jsonText, const std::string& sourceName = "skeleton");
  static std::shared_ptr<const Skeleton> Load(const std::string& path);
  // Read through the content reader with these bounds.
  static constexpr size_t MAX_BONES = 256;
  static constexpr float MAX_EXTENT = 1000.f;

  const std::string& Name() const { return m_Name; }
  int32_t BoneCount() const { return static_cast<int32_t>(m_Bones.size()); }
  const Bone& GetBone(int32_t index) const { return m_Bones.at(static_cast<size_t>(index)); }
  const std::vector<Bone>& Bones() const { return m_Bones; }
  int32_t FindBone(const std::string& name) const;  // -1 when absent
  // The bind pose as local bone transforms: where sampling starts.
  std::vector<BoneTransform> BindPose() const;
  // Model-space matrices of a local pose (one entry per bone).
  void ModelMatrices(const std::vector<BoneTransform>& pose, std::vector<glm::mat4>& out) const;
  // Model-space bind matrices, and their inverses (for skinning).
  const std::vector<glm::mat4>& BindModelMatrices() const { return m_BindModel; }
  const std::vector<glm::mat4>& InverseBindMatrices() const { return m_InverseBind; }

 private:
  std::string m_Name;
  std::vector<Bone> m_Bones;
  std::unordered_map<std::string, int32_t> m_Index;
  std::vector<glm::mat4> m_BindModel;
  std::vector<glm::mat4> m_InverseBind;
};

}  // namespace engine
