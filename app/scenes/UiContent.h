#pragma once
// The ui part of the game's authored content: the object templates it
// registers for the whole run and the objects it puts into the manager scene
// and the game scene. The numbers a designer tunes come from content/Tuning
// (UiLayout.json: rectangles, colours, font sizes, durations, debug steps).
#include <ostream>
#include <string>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace app {

inline constexpr const char* UI_CANVAS_TEMPLATE_NAME = "GameUICanvas";
inline constexpr const char* UI_LAYOUT_TABLE = "Tuning/UiLayout";

// At start-up, before any scene loads: shared assets and the layout.
void RegisterUiContent(engine::Engine& engine);
// Once every shared asset is registered (the interface's references name
// them): the template of the game's interface canvas, which UIGenerator
// copies into every load of the game scene.
void RegisterUiCanvasTemplate(engine::Engine& engine);
// Into the manager scene "InitializeLoader" (objects that outlive the stage).
void BuildUiManagers(engine::Scene& scene);
// Into every load of the game scene.
void BuildUiInGameScene(engine::Scene& scene);
// --check-content: checks this part's tuning files in contentDir, printing each
// problem; true when there is none.
bool CheckUiContent(const std::string& contentDir, std::ostream& out);

// Whether the debug panel's corner button is built (on unless the command line
// asks for a release-looking run). Read when the game scene is built.
void SetDebugMenuShown(bool shown);
bool DebugMenuShown();

}  // namespace app
