/*
 * Simulate does the work: it moves and removes the existing particles, then emits what the bursts
 * and the rate owe up to the current cycle time, and last checks whether the effect is done.
 * OnFrame drives it with the frame's delta, while Play resets the emission state and runs it once
 * with zero. m_Elapsed, m_RateEmitted and m_NextBurst together mark one place in the cycle, so
 * code that moves one back has to adjust the other two.
 */
#include "engine/particles/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void ParticleEffect::OnStart() {
  if (m_Template.PlayOnCreate && !m_Playing) Play();
}

void ParticleEffect::OnFrame() { Simulate(Time::Delta()); }

// Restarts emission only; particles still alive from an earlier run stay.
void ParticleEffect::Play() {
  m_Playing = true;
  m_WhenDoneTaken = false;
  m_Elapsed = 0.f;
  m_RateEmitted = 0;
  m_NextBurst = 0;
  // The burst cursor moves forward and stops at the first burst not yet due, so an early burst
  // listed after a late one would be held back.
  std::sort(m_Template.Bursts.begin(), m_Template.Bursts.end(),
            [](const ParticleBurst& a, const ParticleBurst& b) { return a.Time < b.Time; });
  Simulate(0.f);  // bursts at time 0 come out at once
}

void ParticleEffect::Stop() { m_Playing = false; }
void ParticleEffect::Clear() { m_Particles.clear(); }

void ParticleEffect::Emit(int32_t count) {
  const ParticleEffectTemplate& t = m_Template;
  Transform& tr = GetTransform();
  glm::vec3 origin = tr.Position();
  glm::quat rot = tr.Rotation();
  float spread = glm::radians(std::clamp(t.SpreadAngle, 0.f, 180.f));
  // At the cap the rest of count is dropped, not postponed; a negative count emits nothing.
  for (int32_t i = 0; i < count && static_cast<int32_t>(m_Particles.size()) < t.MaxParticles; ++i) {
    // Uniform over the spherical cap around up: cos θ uniform in [cos spread, 1].
    float cosTheta = 1.f - Random::Fraction() * (1.f - std::cos(spread));
    // Rounding can push the difference just below zero, where sqrt would give NaN.
    float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    float phi = Random::Fraction() * glm::two_pi<float>();
    glm::vec3 dir = rot * glm::vec3(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
    Particle p;
    p.Position = origin;
    p.Velocity = dir * Random::Between(t.StartSpeedMin, t.StartSpeedMax);
    // The floor keeps Age / Lifetime in Simulate from dividing by zero.
    p.Lifetime = std::max(1e-3f, Random::Between(t.StartLifetimeMin, t.StartLifetimeMax));
    p.Size = t.StartSize;
    p.Color = t.StartColor;
    m_Particles.push_back(p);
  }
}

void ParticleEffect::Simulate(float dt) {
  const ParticleEffectTemplate& t = m_Template;
  if (dt < 0.f) dt = 0.f;
  // Age and move the living first, so particles born this frame start at the emitter.
  glm::vec3 gravity(0.f, -9.81f * t.GravityScale, 0.f);
  for (auto& p : m_Particles) {
    p.Age += dt;
    // Dividing keeps the direction on long steps: Drag 10 with dt 0.2 leaves a third of the speed,
    // where a factor of 1 - Drag * dt would be -1 and reverse it.
    p.Velocity = (p.Velocity + gravity * dt) / (1.f + t.Drag * dt);
    p.Position += p.Velocity * dt;
    float f = std::clamp(p.Age / p.Lifetime, 0.f, 1.f);
    p.Size = t.StartSize + (t.EndSize - t.StartSize) * f;
    p.Color = t.StartColor + (t.EndColor - t.StartColor) * f;
  }
  // Removing the dead before emitting frees their places under MaxParticles.
  std::erase_if(m_Particles, [](const Particle& p) { return p.Age >= p.Lifetime; });

  if (m_Playing) {
    m_Elapsed += dt;
    // Bursts and the rate, cycle by cycle for a looping effect.
    while (true) {
      float end = std::min(m_Elapsed, t.Duration);
      while (m_NextBurst < t.Bursts.size() && t.Bursts[m_NextBurst].Time <= end) Emit(t.Bursts[m_NextBurst++].Count);
      // Owed by the rate since the cycle began, so rounding never loses a particle.
      int32_t owed = static_cast<int32_t>(t.EmissionRate * end + 1e-3f);
      // At rate 10, time 0.25 owes 2 and time 0.3 owes 3, so the later step emits one.
      Emit(owed - m_RateEmitted);
      m_RateEmitted = std::max(m_RateEmitted, owed);
      if (m_Elapsed < t.Duration) break;
      // A zero Duration ends even a looping effect, since subtracting it would never leave the
      // loop.
      if (!t.Loop || t.Duration <= 0.f) {
        m_Playing = false;
        break;
      }
      // The remainder carries over: 2.5 seconds elapsed with Duration 1 runs two full cycles and
      // leaves 0.5 in the third.
      m_Elapsed -= t.Duration;
      m_RateEmitted = 0;
      m_NextBurst = 0;
    }
  }

  // An effect that has never played has m_Elapsed at 0 and does not count as done.
  if (!IsAlive() && !m_WhenDoneTaken && t.WhenDone != ParticleWhenDone::None && m_Elapsed > 0.f) {
    m_WhenDoneTaken = true;
    if (t.WhenDone == ParticleWhenDone::Destroy)
      Destroy(Owner());
    else
      Owner().SetSwitchedOn(false);
  }
}

}  // namespace engine
