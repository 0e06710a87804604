#pragma once
// A particle effect's settings as authored in JSON: an object whose keys are
// the field names of ParticleEffectTemplate ("Duration", "Bursts": [[time,
// count], ...], "StartColor": [r, g, b, a], "WhenDone": "Destroy", ...).
// A key left out keeps the field's default; an unknown key or a value of the
// wrong kind throws std::runtime_error naming where and the key.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/particles/ParticleEffectTemplate.h"

namespace engine {

ParticleEffectTemplate ReadParticleEffect(const nlohmann::json& json, const std::string& where);

}  // namespace engine
