#pragma once
// A particle effect component: simulates the particles of its template in world
// space, each frame in the OnFrame phase (by the frame's delta time). The
// renderer reads the live particles (position, size, colour) after the frame.
// Play() starts (or restarts) emission; a non-looping effect is done when its
// Duration has passed and its last particle has died; then the template's stop
// action runs (Destroy removes the object, Disable deactivates it). Emission
// directions and lifetimes come from engine::Random, so a seeded run repeats.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/particles/ParticleEffectTemplate.h"

namespace engine {

struct Particle {
  glm::vec3 Position{0.f};  // world
  glm::vec3 Velocity{0.f};
  float Size = 0.f;
  glm::vec4 Color{1.f};
  float Age = 0.f;
  float Lifetime = 1.f;
};

class ParticleEffect final : public Component {
 public:
  ENGINE_COMPONENT(ParticleEffect)

  uint32_t EnginePhases() const override { return kPhaseFrame; }
  void OnStart() override;
  void OnFrame() override;

  const ParticleEffectTemplate& Template() const { return m_Template; }
  void SetTemplate(const ParticleEffectTemplate& t) { m_Template = t; }

  void Play();
  void Stop();   // stops emitting; live particles play out
  void Clear();  // removes every live particle
  bool IsPlaying() const { return m_Playing; }
  // Emitting or still has particles.
  bool IsAlive() const { return m_Playing || !m_Particles.empty(); }

  const std::vector<Particle>& Particles() const { return m_Particles; }
  int32_t ParticleCount() const { return static_cast<int32_t>(m_Particles.size()); }

  // Advances by dt seconds (OnFrame calls it with the frame's delta).
  void Simulate(float dt);

 private:
  void Emit(int32_t count);

  ParticleEffectTemplate m_Template;
  std::vector<Particle> m_Particles;
  bool m_Playing = false;
  bool m_WhenDoneTaken = false;
  float m_Elapsed = 0.f;
  int32_t m_RateEmitted = 0;  // emitted by the rate in this cycle
  size_t m_NextBurst = 0;
};

}  // namespace engine
