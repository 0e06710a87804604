#pragma once
// A particle effect's settings as authored in a content file: an object whose
// keys are the field names of ParticleEffectTemplate ("Duration", "Bursts":
// [[time, count], ...], "StartColor": [r, g, b, a] or an HTML colour such as
// "#8E0000" or "#8E000000", "WhenDone": "Destroy", ...), read through the content reader with their bounds. A key left
// out keeps the field's default; an unknown key or a value of the wrong kind or outside its bounds is a problem naming
// the file and the key.
#include "engine/particles/ParticleEffectTemplate.h"
#include "engine/resources/ContentReader.h"

namespace engine {

ParticleEffectTemplate ReadParticleEffect(const ContentNode& json);

}  // namespace engine
