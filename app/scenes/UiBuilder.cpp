/*
 * Creates interface objects and puts images, texts and buttons on them; the placing methods all
 * end in CreateUiObject. Pictures come from one map shared by the whole program, which
 * ReadInterfacePictures fills and Image() looks paths up in. They must therefore be read before a
 * screen is built, or its images are given a null sprite.
 */
#include "app/scenes/UiBuilder.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Picture.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "game/ui/ButtonController.h"
#include "game/ui/PaddingSafeArea.h"

namespace app {
namespace {

std::map<std::string, std::shared_ptr<engine::Picture>>& Pictures() {
  static std::map<std::string, std::shared_ptr<engine::Picture>> pictures;
  return pictures;
}

}  // namespace

void ReadInterfacePictures(const std::vector<const char*>& names) {
  for (const char* name : names) {
    auto picture = engine::Resources::ReadPicture(name);
    if (!picture) engine::Log::Warning(std::string("Interface picture \"") + name + "\" is missing");
    // A failed read is stored too, as null, so its lookup gives the same nullptr as a name never
    // read. Reading a name again replaces its entry.
    Pictures()[name] = std::move(picture);
  }
}

// Drops the map's references only; a picture whose shared pointer is still held elsewhere stays
// alive.
void ForgetInterfacePictures() { Pictures().clear(); }

std::shared_ptr<engine::Picture> InterfacePicture(const std::string& name) {
  auto it = Pictures().find(name);
  return it == Pictures().end() ? nullptr : it->second;
}

engine::SceneObject& UiBuilder::Object(const std::string& name, engine::SceneObject& parent, const RectLayout& r) {
  return CreateUiObject(m_Scene, name, parent, r);
}

engine::SceneObject& UiBuilder::Rect(const std::string& name, engine::SceneObject& parent) {
  // The name is both the object's name and its key in the layout. An unknown key still gives an
  // object, placed by the default rectangle.
  return Object(name, parent, m_Layout.Rect(name));
}

engine::SceneObject& UiBuilder::Fill(const std::string& name, engine::SceneObject& parent) {
  RectLayout r;
  r.AnchorMin = {0.f, 0.f};
  r.AnchorMax = {1.f, 1.f};
  // Has to be cleared, because RectLayout starts with a size of 100 by 100.
  r.Size = {0.f, 0.f};
  return Object(name, parent, r);
}

engine::SceneObject& UiBuilder::SafeArea(const std::string& name, engine::SceneObject& parent) {
  engine::SceneObject& safe = Fill(name, parent);
  safe.Add<game::PaddingSafeArea>();
  return safe;
}

engine::Image& UiBuilder::Image(engine::SceneObject& go, const char* picture, glm::vec4 color) {
  auto& image = go.Add<engine::Image>();
  if (picture) {
    image.SetSprite(InterfacePicture(picture));
    image.SetPreserveAspect(true);
  }
  image.SetColor(color);
  return image;
}

engine::Image& UiBuilder::Round(engine::SceneObject& go, glm::vec4 color, float radius, float shadow) {
  auto& image = go.Add<engine::Image>();
  image.SetColor(color);
  image.SetCornerRadius(radius);
  image.SetShadowSize(shadow);
  image.SetHitTarget(false);
  return image;
}

engine::Text& UiBuilder::Label(engine::SceneObject& go, float size, glm::vec4 color, engine::Text::Alignment a) {
  auto& text = go.Add<engine::Text>();
  text.SetFontSize(size);
  text.SetColor(color);
  text.SetAlignment(a);
  // Lets a label lie over a button without taking the touch meant for it.
  text.SetHitTarget(false);
  return text;
}

game::ButtonController& UiBuilder::Button(engine::SceneObject& go, const char* picture) {
  // Unlike Round() and Label(), Image() leaves the hit target setting alone, so the button's
  // picture is not made transparent to touches.
  Image(go, picture);
  return go.Add<game::ButtonController>();
}

}  // namespace app
