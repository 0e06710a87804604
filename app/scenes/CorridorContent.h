#pragma once
// The corridor's pieces, built from the stage's look (StageLook.h): the floor
// tile template the stage generator lays, the divider posts at a gate's
// sides, the ground and the start area, the side walls the stage generator
// stretches, and the goal with its arch, finish line and apron.
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class Engine;
class ObjectTemplate;
class Scene;
class SceneObject;
class Transform;
}  // namespace engine

namespace game {
class Quiz;
class StageEvents;
}  // namespace game

namespace app {

// "FloorTile": one tile of floor with a stripe across its front edge.
void BuildFloorTemplate(engine::Engine& e);
// The two posts at a gate's sides (on the corridor's edges); they push the
// runner back into the corridor.
void AddDividerPosts(engine::ObjectTemplate& gate, game::Quiz& quiz);

// "Course": the ground beside and behind the corridor, and the start area
// before the first tile.
void AddCourse(engine::Scene& scene);

// "RightWall" and "LeftWall" at the corridor's edges; their "Part" is
// stretched to the corridor's length by the stage generator.
struct SideWalls {
  engine::Transform* Right = nullptr;
  engine::Transform* Left = nullptr;
  std::vector<engine::Ref<engine::Transform>> Parts;
};
SideWalls AddSideWalls(engine::Scene& scene);

// "Goal": the trigger, the arch, the finish line, the apron behind it, the
// goal view ("GoalCameraPoint") and the fog bank that closes the corridor's
// far end. It waits past the far end of any stage until the quiz generator
// places it behind the last gate.
struct GoalObjects {
  engine::SceneObject* Goal = nullptr;
  engine::Transform* CameraPoint = nullptr;
};
GoalObjects AddGoal(engine::Scene& scene, game::StageEvents* events);

}  // namespace app
