/*
 * Writes the active scene as JSON each time a scene load completes. OpenSceneDump opens the output
 * and InstallSceneDump subscribes the writer; both share one static record of the open file. The
 * text holds the full object tree and, apart from it, a flat list of the interface elements with
 * their screen rectangles. Write failures are logged and the first is kept for SceneDumpError.
 */
#include "app/scenes/SceneDump.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"
#include "engine/ui/UiTransform.h"
#include "game/frame/SceneEvents.h"

namespace app {
namespace {

// Fd is -1 while nothing is open, and writing is then skipped.
struct DumpFile {
  std::string Path;
  int Fd = -1;
  bool IsRegular = false;
  std::string Error;
};

DumpFile& Dump() {
  static DumpFile d;
  return d;
}

// Pixels to a hundredth: the same bytes on every run.
double Pixels(float v) { return std::round(double(v) * 100.0) / 100.0; }

// Adds a flat list, parents before children. An object without a UiTransform gets no entry, but
// its name still counts in the paths below it and its children are visited.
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
  DumpFile& d = Dump();
  engine::Scene* scene = engine::Scenes().ActiveScene();
  if (!scene || d.Fd < 0) return;
  const std::string text = DumpScene(*scene).dump(1) + "\n";
  std::string error;
  // A file holds the latest stage's tree alone; a terminal gets each in turn.
  bool ok = true;
  // Truncating does not move the file offset. Without the seek, a second dump after one of 5000
  // bytes would start at byte 5000, behind a gap of zeros.
  if (d.IsRegular && (::ftruncate(d.Fd, 0) != 0 || ::lseek(d.Fd, 0, SEEK_SET) != 0)) {
    error = std::strerror(errno);
    ok = false;
  }
  if (ok && engine::OutputFile::WriteAll(d.Fd, text, error)) return;
  // Keeps the first failure only; later ones reach the log alone.
  if (d.Error.empty()) d.Error = error;
  engine::Log::Error("Scene dump: cannot write \"" + d.Path + "\": " + error);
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
  // Written as x, y, z, w, so no rotation reads 0, 0, 0, 1.
  o["rotation"] = {q.x, q.y, q.z, q.w};
  o["scale"] = {s.x, s.y, s.z};
  // Made as an array from the start, because a default value would be written as null when there
  // are no entries.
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
  // Only root objects are tested for a Canvas; one deeper in the tree starts no list of its own.
  for (const engine::SceneObject* root : scene.RootObjects())
    if (root->Find<engine::Canvas>()) DumpElements(*root, "", canvas);
  out["canvas"] = canvas;
  return out;
}

// The old file is closed before the record is reset, or its descriptor would be lost. The reset
// also clears the last error. On failure Fd stays -1, so later loads write nothing.
bool OpenSceneDump(const std::string& path, std::string& error, engine::OutputFile::Fault& fault) {
  CloseSceneDump();
  Dump() = DumpFile{};
  engine::OutputFile::Rules rules;
  rules.AllowTerminal = true;
  const engine::OutputFile::Opened opened = engine::OutputFile::Open(path, rules);
  fault = opened.Problem;
  if (opened.Fd < 0) {
    error = opened.Error;
    return false;
  }
  DumpFile& d = Dump();
  d.Path = path;
  d.Fd = opened.Fd;
  d.IsRegular = opened.IsRegular;
  return true;
}

const std::string& SceneDumpError() { return Dump().Error; }

// A second call does nothing, and the path and error remain readable after closing.
void CloseSceneDump() {
  DumpFile& d = Dump();
  if (d.Fd >= 0) ::close(d.Fd);
  d.Fd = -1;
}

// The SceneEvents asset has to exist by now; without it no dump is ever written.
void InstallSceneDump(engine::Engine& engine) {
  if (auto* events = engine.SharedAssets().Find<game::SceneEvents>("SceneEvents"))
    events->OnLoadCompleted.Subscribe(game::Action::Function(&WriteDump));
}

}  // namespace app
