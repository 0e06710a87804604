#pragma once
// The game's scenes: the manager scene "InitializeLoader" (the frame's managers,
// kept alive across reloads of the game scene) and the game scene itself, which
// is reloaded by name for every stage.
#include <string>

#include <ostream>
#include <string>

namespace engine {
class Engine;
}

namespace app {

inline constexpr const char* GAME_SCENE_NAME = "Game";

void RegisterGameScenes(engine::Engine& engine);
// The authored parts' own checks of their tuning files (beside the table checks).
bool CheckGameContent(const std::string& contentDir, std::ostream& out);
// Queues the first game scene, runs the bootstrap and loads both, as at start-up.
void BootGame(engine::Engine& engine);

}  // namespace app
