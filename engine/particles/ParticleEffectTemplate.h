#pragma once
// The authored settings of a particle effect (the wall-break dust, the goal
// confetti): how it emits, how its particles move and how they look over their
// life. A plain value: a ParticleEffect holds its own copy, so copies of an
// object carry their settings along.
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

struct ParticleBurst {
  float Time = 0.f;  // seconds after Play
  int32_t Count = 10;
};

enum class ParticleWhenDone : int32_t { None, Destroy, Disable };

struct ParticleEffectTemplate {
  float Duration = 1.f;  // seconds of emission
  bool Loop = false;     // emit again after Duration
  bool PlayOnCreate = true;
  int32_t MaxParticles = 500;
  float EmissionRate = 0.f;  // particles per second while emitting
  std::vector<ParticleBurst> Bursts;
  float StartLifetimeMin = 1.f;  // seconds, drawn per particle
  float StartLifetimeMax = 1.f;
  float StartSpeedMin = 5.f;  // units per second
  float StartSpeedMax = 5.f;
  float SpreadAngle = 25.f;  // degrees off the emitter's up axis (180: all round)
  float StartSize = 0.2f;
  float EndSize = 0.2f;  // size at the end of life (linear over life)
  glm::vec4 StartColor{1.f};
  glm::vec4 EndColor{1.f};                             // colour at the end of life (linear over life)
  float GravityScale = 0.f;                            // × (0, -9.81, 0)
  float Drag = 0.f;                                    // velocity *= 1 / (1 + Drag × dt)
  ParticleWhenDone WhenDone = ParticleWhenDone::None;  // when done and empty
};

}  // namespace engine
