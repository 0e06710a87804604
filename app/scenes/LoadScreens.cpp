/*
 * Builds the loading picture that fills the root and, beside it, the panel that shows load errors.
 * Both components listen on the same SceneEvents asset, and each is given the widgets it controls.
 */
#include "app/scenes/UiScreens.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/InterfaceWords.h"
#include "game/frame/SceneEvents.h"
#include "game/ui/LoadBackGround.h"
#include "game/ui/LoadErrorPanel.h"

namespace app {

void BuildLoading(UiBuilder& b, const UiLayout& l, engine::SceneObject& root) {
  engine::SceneObject& loading = b.Fill("LoadBackGround", root);
  auto& image = b.Image(loading, "Graphics/ui_loading");
  // The picture stretches to fill the whole area, whatever the screen's proportions, so no bare
  // strips are left at the edges.
  image.SetPreserveAspect(false);
  auto& load = loading.Add<game::LoadBackGround>();
  load.SetSceneEvents(b.Asset<game::SceneEvents>("SceneEvents"));
  load.SetBackGround(&image);

  engine::SceneObject& holder = b.SafeArea("LoadError", root);
  engine::SceneObject& panel = b.Rect("ErrorPanel", holder);
  b.Image(panel, nullptr, l.Color("ErrorPanel"));
  b.Image(b.Rect("ErrorTitle", panel), "Graphics/ui_error_title").SetHitTarget(false);
  auto& message = b.Label(b.Rect("ErrorMessage", panel), l.FontSize("Error"), l.Color("ErrorText"),
                          engine::Text::Alignment::UpperLeft);
  message.SetWordWrap(true);
  message.SetBreakLongWords(true);  // a file's path stays inside the panel
  // The component goes on the holder, outside the panel it is given, so the panel can be hidden
  // without switching off the object that carries the component.
  auto& errors = holder.Add<game::LoadErrorPanel>();
  errors.SetSceneEvents(b.Asset<game::SceneEvents>("SceneEvents"));
  errors.SetPanel(&panel);
  errors.SetMessageText(&message);
  // The panel of broken content reads right even when the words are what is broken.
  errors.SetMoreWord(game::InterfaceWords::Get("error_more", "({count} more in the log)"));
}

}  // namespace app
