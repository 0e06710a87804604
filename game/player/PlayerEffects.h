#pragma once
// The particle looks of the runner's part of the game: the sparkles in front
// of a camera when a correct wall breaks, the confetti at the goal view, a
// diamond's glint and the sparkle it leaves when picked up. Their settings are
// authored in the tuning table "PlayerEffects" (one object per look, see
// engine/particles/ParticleEffectJson.h), read once; a missing or broken table
// throws std::runtime_error naming the look and key.
#include <string>
#include <vector>

#include "engine/particles/ParticleEffectTemplate.h"

namespace game {

class PlayerEffects {
 public:
  static engine::ParticleEffectTemplate CorrectSparkles();
  static engine::ParticleEffectTemplate GoalConfetti();
  static engine::ParticleEffectTemplate GemGlint();
  static engine::ParticleEffectTemplate PickUpSparkle();

  static constexpr const char* TABLE = "PlayerEffects";
  // Problems of the table as it stands now (for the content check); empty when sound.
  static std::vector<std::string> Check();

 private:
  static engine::ParticleEffectTemplate Named(const std::string& look);
};

}  // namespace game
