#pragma once
// An axis-aligned box: what renderers and colliders report as their world bounds
// (the buildings row packs buildings one behind the other with it). Centre and
// half-size (extents) are the stored form; an empty box has negative extents.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

class Bounds {
 public:
  Bounds() = default;
  Bounds(glm::vec3 center, glm::vec3 size) : m_Center(center), m_Extents(size * 0.5f) {}

  glm::vec3 Center() const { return m_Center; }
  glm::vec3 Extents() const { return m_Extents; }
  glm::vec3 Size() const { return m_Extents * 2.f; }
  glm::vec3 Min() const { return m_Center - m_Extents; }
  glm::vec3 Max() const { return m_Center + m_Extents; }
  void SetMinMax(glm::vec3 min, glm::vec3 max);
  // Grows the box to hold p.
  void Encapsulate(glm::vec3 p);
  bool IsEmpty() const { return m_Extents.x < 0.f; }

  // The world box of this (local) box carried through the matrix m.
  Bounds Transformed(const glm::mat4& m) const;
  static Bounds Empty();

 private:
  glm::vec3 m_Center{0.f};
  glm::vec3 m_Extents{0.f};
};

}  // namespace engine
