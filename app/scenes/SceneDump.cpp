#include "app/scenes/SceneDump.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiTransform.h"
#include "game/frame/SceneEvents.h"

namespace app {
namespace {

std::string s_DumpPath;

// Pixels to a hundredth: the same bytes on every run.
double Pixels(float v) { return std::round(double(v) * 100.0) / 100.0; }

void DumpElements(const engine::SceneObject& object, const std::string& parentPath, nlohmann::ordered_json& out) {
  if (object.IsDestroyQueued()) return;
  const std::string path = parentPath.empty() ? object.Name() : parentPath + "/" + object.Name();
  if (const auto* ui = object.Find<engine::UiTransform>()) {
    const engine::UiGraphic* graphic = object.Find<engine::UiGraphic>();
    const engine::Rect r = ui->ScreenRect();
    nlohmann::ordered_json e;
    e["name"] = object.Name();
    e["path"] = path;
    e["shown"] = object.IsOnInTree() && (!graphic || graphic->Enabled());
    e["rect"] = {Pixels(r.X), Pixels(r.Y), Pixels(r.Width), Pixels(r.Height)};
    out.push_back(e);
  }
  for (const engine::SceneObject* child : object.Children()) DumpElements(*child, path, out);
}

void WriteDump() {
  engine::Scene* scene = engine::Scenes().ActiveScene();
  if (!scene || s_DumpPath.empty()) return;
  std::ofstream out(s_DumpPath, std::ios::trunc);
  out << DumpScene(*scene).dump(1) << "\n";
  if (!out.flush()) engine::Log::Error("Scene dump: cannot write \"" + s_DumpPath + "\"");
}

}  // namespace

nlohmann::ordered_json DumpObject(const engine::SceneObject& object) {
  const engine::Transform& t = object.GetTransform();
  const glm::vec3 p = t.Position();
  const glm::quat q = t.Rotation();
  const glm::vec3 s = t.LocalScale();
  nlohmann::ordered_json o;
  o["name"] = object.Name();
  o["active"] = object.IsSwitchedOn();
  o["tag"] = object.Tag();
  o["layer"] = object.Layer();
  o["position"] = {p.x, p.y, p.z};
  o["rotation"] = {q.x, q.y, q.z, q.w};
  o["scale"] = {s.x, s.y, s.z};
  nlohmann::ordered_json components = nlohmann::ordered_json::array();
  for (const auto& c : object.Components()) components.push_back(c->TypeName());
  o["components"] = components;
  nlohmann::ordered_json children = nlohmann::ordered_json::array();
  for (const engine::SceneObject* child : object.Children())
    if (!child->IsDestroyQueued()) children.push_back(DumpObject(*child));
  o["children"] = children;
  return o;
}

nlohmann::ordered_json DumpScene(const engine::Scene& scene) {
  nlohmann::ordered_json out;
  out["scene"] = scene.Name();
  nlohmann::ordered_json roots = nlohmann::ordered_json::array();
  for (const engine::SceneObject* root : scene.RootObjects())
    if (!root->IsDestroyQueued()) roots.push_back(DumpObject(*root));
  out["objects"] = roots;
  nlohmann::ordered_json canvas = nlohmann::ordered_json::array();
  for (const engine::SceneObject* root : scene.RootObjects())
    if (root->Find<engine::Canvas>()) DumpElements(*root, "", canvas);
  out["canvas"] = canvas;
  return out;
}

void InstallSceneDump(engine::Engine& engine, const std::string& path) {
  s_DumpPath = path;
  if (auto* events = engine.SharedAssets().Find<game::SceneEvents>("SceneEvents"))
    events->OnLoadCompleted.Subscribe(game::Action::Function(&WriteDump));
}

}  // namespace app
