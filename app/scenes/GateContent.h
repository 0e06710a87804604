#pragma once
// The quiz gate's object template "QuizGate" and the two wall particles it
// plays ("WallBreakParticle", "WallHitParticle"), built at start-up from the
// stage's look (StageLook.h).
#include <string>

namespace engine {
class Engine;
class ObjectTemplate;
struct ParticleEffectTemplate;
}  // namespace engine

namespace game {
struct BreakableWallTuning;
}

namespace app {

// A wall particle: an object template playing look (content/Tuning/WallEffects).
engine::ObjectTemplate& WallParticleTemplate(engine::Engine& e, const std::string& name,
                                             const engine::ParticleEffectTemplate& look);
// The gate: the question picture on a board between two posts, one correct
// panel (the box the hit test reads, and the slab "BreakableSlab" that the
// breakable surface shatters), one incorrect panel ("Body": trigger, mesh and
// scale), the answer-decision trigger in front and the slab setter ahead.
void BuildGateTemplate(engine::Engine& e, engine::ObjectTemplate& breakFx, engine::ObjectTemplate& hitFx,
                       const game::BreakableWallTuning& breakable);

}  // namespace app
