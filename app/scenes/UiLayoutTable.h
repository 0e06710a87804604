#pragma once
// What the two interface layout files (UiLayout.json, RunUiLayout.json) share:
// named rectangles, colours and font sizes, each looked up with a neutral
// fallback when the file left it out (the file's problem is reported where it
// is read), and the placing of an interface object by such a rectangle.
#include <map>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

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

// A new object under parent with an interface transform placed by r.
engine::SceneObject& CreateUiObject(engine::Scene& scene, const std::string& name, engine::SceneObject& parent,
                                    const RectLayout& r);

}  // namespace app
