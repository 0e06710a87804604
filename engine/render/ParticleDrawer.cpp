/*
 * Passes the particles of the effect on the same object to the sink, and skips the call when there
 * are none.
 */
#include "engine/render/ParticleDrawer.h"

#include "engine/core/SceneObject.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/render/DrawSink.h"

namespace engine {

const ParticleEffect* ParticleDrawer::Effect() const {
  // The cached effect is reused only while its owner matches; otherwise it is looked up again.
  if (ParticleEffect* e = m_Effect.Get(); e && &e->Owner() == &Owner()) return e;
  m_Effect.Reset(Find<ParticleEffect>());
  return m_Effect.Get();
}

void ParticleDrawer::Describe(DrawSink& sink) const {
  const ParticleEffect* effect = Effect();
  if (effect && !effect->Particles().empty()) sink.DrawParticles(effect->Particles(), m_Texture, m_Additive);
}

Bounds ParticleDrawer::GetBounds() const {
  Bounds b = Bounds::Empty();
  if (const ParticleEffect* e = Effect())
    for (const Particle& p : e->Particles()) {
      // Size is a full width: 2 at x = 5 spans 4 to 6.
      b.Encapsulate(p.Position - glm::vec3(p.Size * 0.5f));
      b.Encapsulate(p.Position + glm::vec3(p.Size * 0.5f));
    }
  return b;
}

}  // namespace engine
