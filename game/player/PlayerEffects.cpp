#include "game/player/PlayerEffects.h"

#include <array>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/particles/ParticleEffectJson.h"
#include "game/data/TuningLoader.h"

namespace game {
namespace {

constexpr std::array<const char*, 4> LOOKS = {"CorrectSparkles", "GoalConfetti", "GemGlint", "PickUpSparkle"};

engine::ParticleEffectTemplate ReadLook(const nlohmann::json& table, const std::string& look) {
  const std::string where = std::string("Tuning/") + PlayerEffects::TABLE + " " + look;
  if (!table.is_object() || !table.contains(look)) throw std::runtime_error(where + ": missing");
  return engine::ReadParticleEffect(table.at(look), where);
}

}  // namespace

engine::ParticleEffectTemplate PlayerEffects::Named(const std::string& look) {
  // Read once for the run: every stage builds the same looks again.
  static const nlohmann::json table = TuningLoader::ReadTable(TABLE);
  return ReadLook(table, look);
}

engine::ParticleEffectTemplate PlayerEffects::CorrectSparkles() { return Named("CorrectSparkles"); }
engine::ParticleEffectTemplate PlayerEffects::GoalConfetti() { return Named("GoalConfetti"); }
engine::ParticleEffectTemplate PlayerEffects::GemGlint() { return Named("GemGlint"); }
engine::ParticleEffectTemplate PlayerEffects::PickUpSparkle() { return Named("PickUpSparkle"); }

std::vector<std::string> PlayerEffects::Check() {
  std::vector<std::string> problems;
  try {
    const nlohmann::json table = TuningLoader::ReadTable(TABLE);
    for (const char* look : LOOKS) {
      try {
        ReadLook(table, look);
      } catch (const std::exception& e) {
        problems.push_back(e.what());
      }
    }
  } catch (const std::exception& e) {
    problems.push_back(e.what());
  }
  return problems;
}

}  // namespace game
