#pragma once
// The game scene's object tree as JSON, for designers and tests: per object
// its name, active flag, tag, layer, world position, world rotation
// (quaternion x, y, z, w), local scale, its components' class names and its
// children; and the interface, flattened in drawing order (bottom first): per
// element of every canvas its name, its path of names from the canvas, whether
// it is shown (switched on with its parents and its picture or text enabled)
// and its rectangle on screen in pixels, [x, y, width, height] with the
// origin bottom-left (the touch script's coordinates). OpenSceneDump opens the
// file before the run (engine::OutputFile's rules: a regular file, a terminal
// or /dev/null, never blocking); InstallSceneDump then writes the active
// scene's tree to it, replacing the last one, each time the stage has finished
// loading (SceneEvents.OnLoadCompleted). A failed write is logged as an error
// and kept for SceneDumpError.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/OutputFile.h"

namespace engine {
class Engine;
class Scene;
class SceneObject;
}  // namespace engine

namespace app {

nlohmann::ordered_json DumpObject(const engine::SceneObject& object);
// {"scene": name, "objects": [root objects], "canvas": [elements]}
nlohmann::ordered_json DumpScene(const engine::Scene& scene);
// False with a reason (and the kind of refusal in fault) when the file cannot be opened.
bool OpenSceneDump(const std::string& path, std::string& error, engine::OutputFile::Fault& fault);
void InstallSceneDump(engine::Engine& engine);
// Why a dump could not be written (the first failure); empty while every dump was.
const std::string& SceneDumpError();
// Closes the file (the end of the run); SceneDumpError still tells.
void CloseSceneDump();

}  // namespace app
