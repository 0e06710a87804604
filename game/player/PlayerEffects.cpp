#include "game/player/PlayerEffects.h"

namespace game {

engine::ParticleEffectTemplate PlayerEffects::CorrectSparkles() {
  engine::ParticleEffectTemplate t;
  t.PlayOnCreate = false;
  t.Duration = 0.2f;
  t.Bursts = {{0.f, 60}};
  t.StartLifetimeMin = 0.45f;
  t.StartLifetimeMax = 0.8f;
  t.StartSpeedMin = 2.f;
  t.StartSpeedMax = 5.f;
  t.SpreadAngle = 75.f;
  t.StartSize = 0.16f;
  t.EndSize = 0.02f;
  t.StartColor = {1.f, 0.93f, 0.45f, 1.f};
  t.EndColor = {1.f, 0.55f, 0.1f, 0.f};
  t.GravityModifier = 0.35f;
  return t;
}

engine::ParticleEffectTemplate PlayerEffects::GoalConfetti() {
  engine::ParticleEffectTemplate t;
  t.PlayOnCreate = false;
  t.Duration = 1.2f;
  t.Bursts = {{0.f, 90}, {0.35f, 70}, {0.7f, 60}};
  t.StartLifetimeMin = 1.6f;
  t.StartLifetimeMax = 2.6f;
  t.StartSpeedMin = 3.f;
  t.StartSpeedMax = 6.5f;
  t.SpreadAngle = 70.f;
  t.StartSize = 0.14f;
  t.EndSize = 0.1f;
  t.StartColor = {1.f, 0.3f, 0.6f, 1.f};
  t.EndColor = {0.3f, 0.8f, 1.f, 0.8f};
  t.GravityModifier = 0.45f;
  t.Drag = 0.8f;
  return t;
}

engine::ParticleEffectTemplate PlayerEffects::GemGlint() {
  engine::ParticleEffectTemplate t;
  t.Loop = true;
  t.Duration = 1.4f;
  t.Bursts = {{0.f, 1}};
  t.StartLifetimeMin = t.StartLifetimeMax = 0.3f;
  t.StartSpeedMin = t.StartSpeedMax = 0.f;
  t.StartSize = 0.45f;
  t.EndSize = 0.f;
  t.StartColor = {1.f, 1.f, 1.f, 0.9f};
  t.EndColor = {0.7f, 0.95f, 1.f, 0.f};
  t.MaxParticles = 4;
  return t;
}

engine::ParticleEffectTemplate PlayerEffects::PickUpSparkle() {
  engine::ParticleEffectTemplate t;
  t.Duration = 0.1f;
  t.Bursts = {{0.f, 28}};
  t.StartLifetimeMin = 0.35f;
  t.StartLifetimeMax = 0.6f;
  t.StartSpeedMin = 1.5f;
  t.StartSpeedMax = 3.5f;
  t.SpreadAngle = 180.f;
  t.StartSize = 0.14f;
  t.EndSize = 0.f;
  t.StartColor = {0.75f, 1.f, 1.f, 1.f};
  t.EndColor = {0.3f, 0.7f, 1.f, 0.f};
  t.StopAction = engine::ParticleStopAction::Destroy;
  return t;
}

}  // namespace game
