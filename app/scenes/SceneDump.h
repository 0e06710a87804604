#pragma once
// The game scene's object tree as JSON, for designers and tests: per object
// its name, active flag, tag, layer, world position, world rotation
// (quaternion x, y, z, w), local scale, its components' class names and its
// children. InstallSceneDump writes the active scene's tree to a file each time
// the stage has finished loading (SceneEvents.OnLoadCompleted).
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

namespace app {

nlohmann::ordered_json DumpObject(const engine::SceneObject& object);
// {"scene": name, "objects": [root objects]}
nlohmann::ordered_json DumpScene(const engine::Scene& scene);
void InstallSceneDump(engine::Engine& engine, const std::string& path);

}  // namespace app
