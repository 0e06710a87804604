#pragma once
// A soft contact shadow on the ground under an object (the running character,
// an answer panel, a building): drawn as a decal on the top of the highest
// shadow-receiving surface below the object's position. A disc of Radius by
// default; with a footprint (half-sizes along x and z) a rounded rectangle that
// fades out over Radius beyond it. Up to MAX_BLOB_SHADOWS are drawn (the nearest
// to the camera win), all in one draw.
#include <vector>

#include <glm/common.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class BlobShadow final : public Component {
 public:
  ENGINE_COMPONENT(BlobShadow)
  static constexpr int32_t MAX_BLOB_SHADOWS = 64;

  BlobShadow();
  BlobShadow(const BlobShadow& o);

  float Radius() const { return m_Radius; }
  void SetRadius(float r) { m_Radius = r; }
  float Strength() const { return m_Strength; }  // 0 none, 1 black at the centre
  void SetStrength(float s) { m_Strength = s; }
  // Half-sizes along world x and z of the solid core; (0, 0): a disc.
  glm::vec2 Footprint() const { return m_Footprint; }
  void SetFootprint(glm::vec2 halfSize) { m_Footprint = glm::max(halfSize, glm::vec2(0.f)); }

  static const std::vector<BlobShadow*>& AllEnabled();

 private:
  float m_Radius = 0.5f;
  float m_Strength = 0.6f;
  glm::vec2 m_Footprint{0.f};
};

}  // namespace engine
