#pragma once
// A character model as the renderer draws it: a skeleton and rigid parts, each
// a mesh bound to one bone (the stylised runner needs no weighted skinning).
// A rigid part's mesh is in its bone's space after Offset, so its world matrix
// each frame is Animator::BoneWorldMatrices()[Bone] × Offset. A weighted part
// (Joints and Weights filled, one entry per vertex) is authored in model space
// in the bind pose and is deformed on the CPU by SkinPart.
//
// Content format (JSON, content/Characters/): {"name": "Runner", "skeleton":
// "RunnerSkeleton.json", "parts": [{"name": "Head", "bone": "Head", <shape>,
// "rotation": [ex, ey, ez], "color": [r, g, b, a], "tint": true}]}; the
// skeleton path is relative to the model file. Shapes are built here, so a
// model needs no mesh files:
//   "box": {"size": [x, y, z], "center": [x, y, z]}             sharp edges
//   "rounded": {"size": [x, y, z], "radius": r, "center": [...]}  edges rounded
//       by r (r at half the smallest size gives a capsule or a pill)
//   "ellipsoid": {"radii": [x, y, z], "center": [...]}
// "rotation" (Euler degrees, optional) turns the shape about its centre.
// "tint" (default true) says whether the renderer's material colour tints the
// part (the shirt of a skin) or the part keeps its own colour (eyes, shoes).
// How finely the curved shapes are cut: the model's "segments": {"rounded":
// n, "ellipsoid": m} (each face of the shape an n x n grid; defaults
// ROUNDED_SEGMENTS and ELLIPSOID_SEGMENTS), and a part's own "segments": n
// for its shape (a glint a few pixels wide needs 2); 1 to MAX_SEGMENTS
// (ellipsoids at least 2). Triangles: 12 n^2 per shape.
// Errors throw std::runtime_error naming the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/type_precision.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/animation/Skeleton.h"
#include "engine/core/MeshData.h"

namespace engine {

struct ModelPart {
  std::string Name;
  int32_t Bone = 0;
  glm::mat4 Offset{1.f};  // bone space from mesh space
  MeshData Mesh;
  glm::vec4 Color{1.f};
  bool Tinted = true;  // takes the renderer's material colour
  // Weighted skinning, empty for a rigid part: up to four bones per vertex.
  std::vector<glm::uvec4> Joints;
  std::vector<glm::vec4> Weights;
  bool IsWeighted() const { return !Weights.empty(); }
};

class SkinnedModel {
 public:
  SkinnedModel(std::string name, std::shared_ptr<const Skeleton> skeleton, std::vector<ModelPart> parts);
  static std::shared_ptr<const SkinnedModel> Load(const std::string& path);
  // The same from text; path names it in errors and places the skeleton file.
  static std::shared_ptr<const SkinnedModel> Parse(const std::string& text, const std::string& path);

  static constexpr int32_t ROUNDED_SEGMENTS = 4;
  static constexpr int32_t ELLIPSOID_SEGMENTS = 6;
  static constexpr int32_t MAX_SEGMENTS = 16;
  static constexpr size_t MAX_PARTS = 256;

  const std::string& Name() const { return m_Name; }
  const std::shared_ptr<const Skeleton>& GetSkeleton() const { return m_Skeleton; }
  const std::vector<ModelPart>& Parts() const { return m_Parts; }

  // The weighted part's mesh in the pose given by Animator::SkinningMatrices():
  // positions and normals in model space (world = object's transform × model).
  // Throws std::invalid_argument for a part whose weights do not fit its mesh.
  static void SkinPart(const ModelPart& part, const std::vector<glm::mat4>& skinning, MeshData& out);

  // A box mesh with outward normals and per-face uvs (24 vertices, 12 triangles).
  static MeshData BoxMesh(glm::vec3 size, glm::vec3 center);
  // A box whose edges and corners are rounded by radius (clamped to half the
  // smallest size), smooth normals, each face a segments × segments grid.
  static MeshData RoundedBoxMesh(glm::vec3 size, float radius, glm::vec3 center, int32_t segments = 6);
  static MeshData EllipsoidMesh(glm::vec3 radii, glm::vec3 center, int32_t segments = 8);

 private:
  std::string m_Name;
  std::shared_ptr<const Skeleton> m_Skeleton;
  std::vector<ModelPart> m_Parts;
};

}  // namespace engine
