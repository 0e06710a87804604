#pragma once
// The steps every screen of the interface takes to put itself together: an
// object placed by a rectangle (by its name in the layout, or filling its
// parent, or fitted to the safe area), a picture, a rounded panel, a text
// label, a button, a shared asset. The interface's pictures are read once at
// start-up and looked up by resource path ("Graphics/ui_pause").
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "app/scenes/UiLayoutTable.h"
#include "engine/core/Asset.h"
#include "engine/ui/Text.h"

namespace engine {
class Image;
class Picture;
class Scene;
class SceneObject;
}  // namespace engine

namespace game {
class ButtonController;
}  // namespace game

namespace app {

// Reads each picture of names (a missing one is a warning and draws nothing).
void ReadInterfacePictures(const std::vector<const char*>& names);
void ForgetInterfacePictures();
// The picture read under name, or nullptr.
std::shared_ptr<engine::Picture> InterfacePicture(const std::string& name);

class UiBuilder {
 public:
  UiBuilder(engine::Scene& scene, const UiLayoutTable& layout, engine::Assets& assets)
      : m_Scene(scene), m_Layout(layout), m_Assets(assets) {}

  engine::Scene& Scene() { return m_Scene; }
  engine::SceneObject& Object(const std::string& name, engine::SceneObject& parent, const RectLayout& r);
  // Placed by the layout's rectangle of that name.
  engine::SceneObject& Rect(const std::string& name, engine::SceneObject& parent);
  engine::SceneObject& Fill(const std::string& name, engine::SceneObject& parent);
  // Filling its parent, then fitted to the screen's safe area.
  engine::SceneObject& SafeArea(const std::string& name, engine::SceneObject& parent);
  // An image in color, showing picture (keeping its aspect) unless picture is null.
  engine::Image& Image(engine::SceneObject& go, const char* picture, glm::vec4 color = glm::vec4(1.f));
  // A rounded panel that lets touches through.
  engine::Image& Round(engine::SceneObject& go, glm::vec4 color, float radius, float shadow = 0.f);
  engine::Text& Label(engine::SceneObject& go, float size, glm::vec4 color,
                      engine::Text::Alignment a = engine::Text::Alignment::MiddleCenter);
  game::ButtonController& Button(engine::SceneObject& go, const char* picture);
  template <class T>
  T* Asset(const char* name) {
    return m_Assets.Find<T>(name);
  }

 private:
  engine::Scene& m_Scene;
  const UiLayoutTable& m_Layout;
  engine::Assets& m_Assets;
};

}  // namespace app
