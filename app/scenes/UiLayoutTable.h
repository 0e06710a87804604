#pragma once
// What the two interface layout files (UiLayout.json, RunUiLayout.json) share:
// named rectangles, colours and font sizes, each looked up with a neutral
// fallback when the file left it out (the file's problem is reported where it
// is read), their reading through the content reader, the check that the
// pictures they show are in the picture catalogue, and the placing of an
// interface object by such a rectangle.
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/resources/ContentReader.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

namespace app {

struct RectLayout {
  glm::vec2 AnchorMin{0.5f}, AnchorMax{0.5f}, Size{100.f}, Position{0.f}, Pivot{0.5f};
};

struct UiLayoutTable {
  std::map<std::string, RectLayout> Rects;
  std::map<std::string, glm::vec4> Colors;
  std::map<std::string, float> FontSizes;

  RectLayout Rect(const std::string& name) const {
    auto it = Rects.find(name);
    return it == Rects.end() ? RectLayout{} : it->second;
  }
  glm::vec4 Color(const std::string& name) const {
    auto it = Colors.find(name);
    return it == Colors.end() ? glm::vec4(1.f) : it->second;
  }
  float FontSize(const std::string& name) const {
    auto it = FontSizes.find(name);
    return it == FontSizes.end() ? 24.f : it->second;
  }
};

// A layout read through the content reader in its collect-all mode: a value
// at fault is a problem of the file and out keeps its neutral fallback.
struct LayoutReader {
  const engine::ContentFile& File;
  template <class T, class Read>
  bool Keep(T& out, Read read) const {
    const size_t before = File.Problems().size();
    T v = read();
    if (File.Problems().size() != before) return false;
    out = v;
    return true;
  }
  bool Number(const engine::ContentNode& j, const std::string& key, float& out, float min = -1e6f,
              float max = 1e6f) const {
    return Keep(out, [&] { return j.Number(key, min, max); });
  }
  bool Positive(const engine::ContentNode& j, const std::string& key, float& out) const {
    return Keep(out, [&] { return j.Positive(key, 1e6f); });
  }
  bool Integer(const engine::ContentNode& j, const std::string& key, int32_t& out, int32_t min, int32_t max) const {
    return Keep(out, [&] { return j.Integer(key, min, max); });
  }
  bool Vec2(const engine::ContentNode& j, const std::string& key, glm::vec2& out, float min = -1e6f) const {
    return Keep(out, [&] { return j.Vec2(key, min, 1e6f); });
  }
  // A text that is not empty (a key, a resource path).
  bool Name(const engine::ContentNode& j, const std::string& key, std::string& out) const;

  // The table's named rectangles under "Rects" (each "Anchor" [min x, min y,
  // max x, max y]; "Size", "Position" and "Pivot" when given), colours under
  // "Colors" and font sizes from minSize to maxSize under "FontSizes".
  void Rects(const engine::ContentNode& j, const std::vector<const char*>& names, UiLayoutTable& out) const;
  void Colors(const engine::ContentNode& j, const std::vector<const char*>& names, UiLayoutTable& out) const;
  void FontSizes(const engine::ContentNode& j, const std::vector<const char*>& names, float minSize, float maxSize,
                 UiLayoutTable& out) const;
};

// --check-content: every picture of names ("Graphics/ui_pause") is in the
// content's picture catalogue; each one missing is a line on out.
bool CheckPicturesListed(const std::string& contentDir, const std::vector<const char*>& names, std::ostream& out);

// A new object under parent with an interface transform placed by r.
engine::SceneObject& CreateUiObject(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                                    const RectLayout& r);

}  // namespace app
