#pragma once
// The stage part of the game's authored content: the object templates it
// registers for the whole run and the objects it puts into the manager scene
// and the game scene. The numbers a designer tunes come from content/Tuning.
#include <cstdint>
#include <ostream>
#include <string>

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace app {

// The layers of the stage: "WallPart" (the shards of a broken panel; they
// collide with everything but each other), "Building" (scenery, collides
// with nothing) and "HighView" (scenery only a camera above the buildings'
// roofs can see: the low follow camera leaves it out). Adds the physics world
// when the engine has none.
inline constexpr int32_t STAGE_WALL_PART_LAYER = 8;
inline constexpr int32_t STAGE_BUILDING_LAYER = 9;
inline constexpr int32_t STAGE_HIGH_VIEW_LAYER = 10;
void DefineStageLayers(engine::Engine& engine);
// The height up to which a camera never sees what the layer "HighView" holds
// (m_BuildingFrontLowViewHeight; 0 before RegisterStageContent).
float StageLowViewHeight();

// At start-up, before any scene loads: the layers, the shared assets that
// outlive the game scene (GameProgressData and the tuning assets, registered
// once), the stage's look (content/Tuning/StageLayout, QuizGate, StageScenery,
// WallEffects) and its object templates (QuizGate, FloorTile, the buildings,
// the diamond groups of DiamondGroups, the wall particles). Throws std::runtime_error naming the table and
// key when a tuning file is missing or wrong.
void RegisterStageContent(engine::Engine& engine);
// Into the manager scene "InitializeLoader" (objects that outlive the stage).
void BuildStageManagers(engine::Scene& scene);
// Into every load of the game scene.
void BuildStageInGameScene(engine::Scene& scene);
// --check-content: checks this part's tuning files in contentDir, printing each
// problem; true when there is none.
bool CheckStageContent(const std::string& contentDir, std::ostream& out);

}  // namespace app
