#pragma once
// Draws the live particles of the ParticleEffect on the same object as
// camera-facing quads in one draw, added to what lies behind (a glow: the
// default) or blended by alpha, unlit and unfogged. Without a texture each
// particle is a soft round sprite with a bright core.
#include <memory>

#include "engine/core/Picture.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleEffect;

class ParticleDrawer final : public Renderer {
 public:
  ENGINE_COMPONENT(ParticleDrawer)
  ParticleDrawer() = default;
  ParticleDrawer(const ParticleDrawer& o) : Renderer(o), m_Texture(o.m_Texture), m_Additive(o.m_Additive) {}

  const std::shared_ptr<Picture>& Texture() const { return m_Texture; }
  void SetTexture(std::shared_ptr<Picture> texture) { m_Texture = std::move(texture); }
  bool Additive() const { return m_Additive; }
  void SetAdditive(bool on) { m_Additive = on; }

  // The effect drawn, or nullptr.
  const ParticleEffect* Effect() const;
  Bounds GetBounds() const override;
  void Describe(DrawSink& sink) const override;

 private:
  std::shared_ptr<Picture> m_Texture;
  bool m_Additive = true;
  mutable Ref<ParticleEffect> m_Effect;
};

}  // namespace engine
