#include "engine/render/Primitives.h"

#include <glm/geometric.hpp>

namespace engine {
namespace {
// One face: centre c, outward normal n, half-extents along the face's right and
// up axes. Seen from outside (looking along −n) right × up = −n in a left-handed
// world, so right = n × up.
void AddFace(MeshData& m, glm::vec3 c, glm::vec3 n, glm::vec3 up, float halfW, float halfH) {
  glm::vec3 right = glm::cross(n, up);
  uint32_t base = static_cast<uint32_t>(m.Positions.size());
  const glm::vec2 corners[4] = {{-1.f, -1.f}, {1.f, -1.f}, {1.f, 1.f}, {-1.f, 1.f}};
  for (const glm::vec2& k : corners) {
    m.Positions.push_back(c + right * (k.x * halfW) + up * (k.y * halfH));
    m.Normals.push_back(n);
    m.Uvs.emplace_back(k.x * 0.5f + 0.5f, 0.5f - k.y * 0.5f);  // v down the picture
  }
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.Indices.push_back(base + i);
}
}  // namespace

MeshData Primitives::Box(glm::vec3 s) {
  MeshData m;
  glm::vec3 h = s * 0.5f;
  AddFace(m, {0.f, 0.f, -h.z}, {0.f, 0.f, -1.f}, {0.f, 1.f, 0.f}, h.x, h.y);
  AddFace(m, {0.f, 0.f, h.z}, {0.f, 0.f, 1.f}, {0.f, 1.f, 0.f}, h.x, h.y);
  AddFace(m, {-h.x, 0.f, 0.f}, {-1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, h.z, h.y);
  AddFace(m, {h.x, 0.f, 0.f}, {1.f, 0.f, 0.f}, {0.f, 1.f, 0.f}, h.z, h.y);
  AddFace(m, {0.f, h.y, 0.f}, {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, h.x, h.z);
  AddFace(m, {0.f, -h.y, 0.f}, {0.f, -1.f, 0.f}, {0.f, 0.f, -1.f}, h.x, h.z);
  return m;
}

MeshData Primitives::Quad(float w, float h) {
  MeshData m;
  AddFace(m, glm::vec3(0.f), {0.f, 0.f, -1.f}, {0.f, 1.f, 0.f}, w * 0.5f, h * 0.5f);
  return m;
}

MeshData Primitives::Plane(float w, float d) {
  MeshData m;
  AddFace(m, glm::vec3(0.f), {0.f, 1.f, 0.f}, {0.f, 0.f, 1.f}, w * 0.5f, d * 0.5f);
  return m;
}

}  // namespace engine
