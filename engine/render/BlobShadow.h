#pragma once
// A soft round shadow under an object (the running character): lit surfaces that
// receive shadows, face up and lie below the object darken within Radius of the
// point under it, fading towards the rim. Up to MAX_BLOB_SHADOWS are drawn (the
// nearest to the camera win), which is all a runner needs and costs the software
// rasteriser almost nothing.
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class BlobShadow final : public Component {
 public:
  ENGINE_COMPONENT(BlobShadow)
  static constexpr int32_t MAX_BLOB_SHADOWS = 4;

  BlobShadow();
  BlobShadow(const BlobShadow& o);

  float Radius() const { return m_Radius; }
  void SetRadius(float r) { m_Radius = r; }
  float Strength() const { return m_Strength; }  // 0 none, 1 black at the centre
  void SetStrength(float s) { m_Strength = s; }

  static const std::vector<BlobShadow*>& AllEnabled();

 private:
  float m_Radius = 0.5f;
  float m_Strength = 0.6f;
};

}  // namespace engine
