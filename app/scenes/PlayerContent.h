#pragma once
// The player part of the game's authored content: the object templates it
// registers for the whole run and the objects it puts into the manager scene
// and the game scene. The numbers a designer tunes come from content/Tuning
// (PlayerData, ModelData, SoundTable, PlayerRig) and content/Characters.
#include <ostream>
#include <string>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace app {

// At start-up, before any scene loads: shared assets and object templates.
// Runs before the stage part registers its own, since the tuning tables name
// the runner's skin templates.
void RegisterPlayerContent(engine::Engine& engine);
// Into the manager scene "InitializeLoader" (objects that outlive the stage).
void BuildPlayerManagers(engine::Scene& scene);
// Into every load of the game scene: the runner, its goal camera point and the
// two follow cameras (the follow camera behind the runner is the main one).
void BuildPlayerInGameScene(engine::Scene& scene);
// --check-content: checks this part's tuning files in contentDir, printing each
// problem; true when there is none.
bool CheckPlayerContent(const std::string& contentDir, std::ostream& out);

}  // namespace app
