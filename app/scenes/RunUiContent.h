#pragma once
// The interface around a run, built into the game's canvas beside the screens
// of UiContent: the progress bar, the clear screen's result, the pause button,
// the PAUSED overlay and the settings panel, and the run's sounds, music and
// vibration. The layout and the settings' authored values come from
// content/Tuning/RunUiLayout.json (rectangles, colours, font sizes, labels,
// the steering sensitivity steps), the sound's from
// content/Tuning/RunSounds.json (clips, music levels, pulses); the pictures
// are the generated ui_* ones, the clips the synthesised Sounds/*.
#include <ostream>
#include <string>

namespace engine {
class Assets;
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

namespace app {

inline constexpr const char* RUN_UI_LAYOUT_TABLE = "Tuning/RunUiLayout";
inline constexpr const char* RUN_SOUNDS_TABLE = "Tuning/RunSounds";

// At start-up, after RegisterUiContent: reads the layout and the pictures and
// loads the player's settings (settings.json) into the "GameSettings" asset.
void RegisterRunUiContent(engine::Engine& engine);
// After the tuning has loaded: the outfit chosen in the wardrobe (settings.json)
// becomes ModelData's current skin and colour, which the runner is built in.
void WearChosenOutfit(engine::Engine& engine);
// Into the game's canvas, on top of the other screens (the debug panel aside).
void BuildRunUiOver(engine::Scene& scene, engine::SceneObject& canvas, engine::Assets& assets);
// --check-content: this part's tuning file; true when it has no problem.
bool CheckRunUiContent(const std::string& contentDir, std::ostream& out);

}  // namespace app
