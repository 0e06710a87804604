#pragma once
// The particle looks of the runner's part of the game: the sparkles in front
// of a camera when a correct wall breaks, the confetti at the goal view, a
// diamond's glint and the sparkle it leaves when picked up.
#include "engine/particles/ParticleEffectTemplate.h"

namespace game {

class PlayerEffects {
 public:
  static engine::ParticleEffectTemplate CorrectSparkles();
  static engine::ParticleEffectTemplate GoalConfetti();
  static engine::ParticleEffectTemplate GemGlint();
  static engine::ParticleEffectTemplate PickUpSparkle();
};

}  // namespace game
