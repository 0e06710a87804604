/*
 * Reads named rectangles, colours and font sizes from a content file, checks picture names against
 * the catalogue and creates interface objects from a rectangle. The readers walk the caller's list
 * of names, and a name left out of the table gets its fallback at lookup. They rely on Keep(),
 * which compares the file's problem count before and after a read to tell success from failure.
 */
#include "app/scenes/UiLayoutTable.h"

#include <set>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiTransform.h"

namespace app {

bool LayoutReader::Name(const engine::ContentNode& j, const std::string& key, std::string& out) const {
  std::string v;
  // Read into a local, because Keep() has already written its target by the time the empty check
  // runs. This way out stays as it was on both failures.
  if (!Keep(v, [&] { return j.Text(key, 256); })) return false;
  if (v.empty()) {
    j.Fail(key, "expected a text that is not empty");
    return false;
  }
  out = v;
  return true;
}

void LayoutReader::Rects(const engine::ContentNode& j, const std::vector<const char*>& names,
                         UiLayoutTable& out) const {
  const engine::ContentNode rects = j.Object("Rects");
  if (rects.IsEmpty()) return;
  for (const char* name : names) {
    const engine::ContentNode entry = rects.Object(name);
    if (entry.IsEmpty()) continue;
    RectLayout rect;
    glm::vec4 a;
    // Anchor is read unconditionally, while the three values after it may be left out without a
    // problem. If the anchor is at fault, the centre anchors stay and the rest of the entry is
    // still read and stored.
    if (Keep(a, [&] { return entry.Vec4("Anchor", -1e6f, 1e6f); })) {
      rect.AnchorMin = {a[0], a[1]};
      rect.AnchorMax = {a[2], a[3]};
    }
    if (entry.Has("Size")) Vec2(entry, "Size", rect.Size);
    if (entry.Has("Position")) Vec2(entry, "Position", rect.Position);
    if (entry.Has("Pivot")) Vec2(entry, "Pivot", rect.Pivot);
    out.Rects[name] = rect;
  }
}

void LayoutReader::Colors(const engine::ContentNode& j, const std::vector<const char*>& names,
                          UiLayoutTable& out) const {
  const engine::ContentNode colors = j.Object("Colors");
  if (colors.IsEmpty()) return;
  for (const char* name : names) {
    glm::vec4 c;
    if (Keep(c, [&] { return colors.Color(name); })) out.Colors[name] = c;
  }
}

void LayoutReader::FontSizes(const engine::ContentNode& j, const std::vector<const char*>& names, float minSize,
                             float maxSize, UiLayoutTable& out) const {
  const engine::ContentNode sizes = j.Object("FontSizes");
  if (sizes.IsEmpty()) return;
  for (const char* name : names) {
    // This start value never reaches the table: a size is stored only when Number() succeeds, and
    // FontSize() has its own fallback.
    float size = 24.f;
    if (Number(sizes, name, size, minSize, maxSize)) out.FontSizes[name] = size;
  }
}

bool CheckPicturesListed(const std::string& contentDir, const std::vector<const char*>& names, std::ostream& out) {
  const auto manifest =
      engine::ContentFile::FromFolder(contentDir, "Graphics/pictures.json", engine::ContentMode::CollectAll);
  std::set<std::string> listed;
  for (const engine::ContentNode& p : manifest.Root().AsObject().List("Pictures", 100000))
    listed.insert("Graphics/" + p.AsObject().Text("Name"));
  for (const auto& p : manifest.Problems()) out << p.what() << "\n";
  // Stops before comparing, since with a partly read catalogue a picture could be called missing
  // just because its entry was at fault.
  if (!manifest.Problems().empty()) return false;
  bool ok = true;
  for (const char* name : names)
    if (!listed.count(name)) {
      out << "Graphics/pictures.json: -: the interface picture \"" << name << "\" is not listed\n";
      // The loop goes on after a miss, so one run prints every missing picture.
      ok = false;
    }
  return ok;
}

engine::SceneObject& CreateUiObject(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                                    const RectLayout& r) {
  engine::SceneObject& go = scene.CreateObject(name, &parent);
  auto& rt = go.Add<engine::UiTransform>();
  rt.SetAnchorMin(r.AnchorMin);
  rt.SetAnchorMax(r.AnchorMax);
  rt.SetSizeOffset(r.Size);
  rt.SetPositionOffset(r.Position);
  rt.SetPivot(r.Pivot);
  return go;
}

}  // namespace app
