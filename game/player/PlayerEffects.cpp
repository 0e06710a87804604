/*
 * Builds particle templates from one tuning table, looked up by object name. The public getters go
 * through Named, which shares a table kept for the run, while Check reads its own copy.
 */
#include "game/player/PlayerEffects.h"

#include <array>
#include <stdexcept>

#include "engine/particles/ParticleEffectJson.h"
#include "game/data/TuningLoader.h"

namespace game {
namespace {

// Check covers just these names, so a look added as a getter belongs here too.
constexpr std::array<const char*, 4> LOOKS = {"CorrectSparkles", "GoalConfetti", "GemGlint", "PickUpSparkle"};

engine::ParticleEffectTemplate ReadLook(const engine::ContentFile& table, const std::string& look) {
  return engine::ReadParticleEffect(table.Root().Object(look));
}

}  // namespace

// If reading throws, the static stays unset and the next call tries again.
engine::ParticleEffectTemplate PlayerEffects::Named(const std::string& look) {
  // Read once for the run: every stage builds the same looks again.
  static const engine::ContentFile table = TuningLoader::ReadTable(TABLE);
  return ReadLook(table, look);
}

engine::ParticleEffectTemplate PlayerEffects::CorrectSparkles() { return Named("CorrectSparkles"); }
engine::ParticleEffectTemplate PlayerEffects::GoalConfetti() { return Named("GoalConfetti"); }
engine::ParticleEffectTemplate PlayerEffects::GemGlint() { return Named("GemGlint"); }
engine::ParticleEffectTemplate PlayerEffects::PickUpSparkle() { return Named("PickUpSparkle"); }

std::vector<std::string> PlayerEffects::Check() {
  std::vector<std::string> problems;
  // CollectAll gathers the problems in the table, so one pass can report several; the templates
  // ReadLook returns are dropped.
  const auto table = engine::ContentFile::FromResource(std::string("Tuning/") + TABLE, engine::ContentMode::CollectAll);
  for (const char* look : LOOKS) ReadLook(table, look);
  for (const auto& p : table.Problems()) problems.push_back(p.what());
  return problems;
}

}  // namespace game
