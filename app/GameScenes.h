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

// Registers the content and the scenes. A content file the game cannot play
// is logged as an error (the load error panel shows it) instead of thrown:
// the game scene then holds the interface alone.
void RegisterGameScenes(engine::Engine& engine);
// Whether the last RegisterGameScenes read every content file it needs.
bool ContentPlayable();
// For a run without a window: ends the run once its stage cannot load (a
// content file the game cannot play: at once for a tuning, character or
// interface file, after three seconds of the load error panel for a data
// table); RunStoppedOnContentError() says it did.
void StopRunOnContentError(engine::Engine& engine);
bool RunStoppedOnContentError();
// The authored parts' own checks of their tuning files (beside the table checks).
bool CheckGameContent(const std::string& contentDir, std::ostream& out);
// Queues the first game scene, runs the bootstrap and loads both, as at start-up.
void BootGame(engine::Engine& engine);

}  // namespace app
