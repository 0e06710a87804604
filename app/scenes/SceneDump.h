#pragma once
// The game scene's object tree as JSON, for designers and tests: per object
// its name, active flag, tag, layer, world position, world rotation
// (quaternion x, y, z, w), local scale, its components' class names and its
// children; and the interface, flattened in drawing order (bottom first): per
// element of every canvas its name, its path of names from the canvas, whether
// it is shown (switched on with its parents and its picture or text enabled)
// and its rectangle on screen in pixels, [x, y, width, height] with the
// origin bottom-left (the touch script's coordinates). InstallSceneDump writes the active scene's tree to a file each
// time the stage has finished loading (SceneEvents.OnLoadCompleted).
#include <string>

#include <nlohmann/json.hpp>

namespace engine {
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

namespace app {

nlohmann::ordered_json DumpObject(const engine::SceneObject& object);
// {"scene": name, "objects": [root objects], "canvas": [elements]}
nlohmann::ordered_json DumpScene(const engine::Scene& scene);
void InstallSceneDump(engine::Engine& engine, const std::string& path);

}  // namespace app
