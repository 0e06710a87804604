/*
 * Builds the start screen under the canvas root: a full-size touch area with the backdrop and,
 * after it, a safe-area group holding the title, the tap prompt and the pack choice. The objects
 * are created first and then handed by pointer to GameStartArea and QuestionPackChoice, so both
 * components work on the very objects made here.
 */
#include "app/scenes/UiScreens.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTransform.h"
#include "game/frame/UIEvents.h"
#include "game/ui/ButtonController.h"
#include "game/ui/GameStartArea.h"
#include "game/ui/QuestionPackChoice.h"

namespace app {

void BuildStart(UiBuilder& b, const UiLayout& l, engine::SceneObject& root) {
  engine::SceneObject& area = b.Fill("GameStartArea", root);
  auto& touch = b.Image(area, nullptr, glm::vec4(1.f, 1.f, 1.f, 0.f));  // catches the touch, draws nothing
  auto& button = area.Add<game::ButtonController>();
  engine::SceneObject& bg = b.Fill("BackGround", area);
  auto& bgImage = b.Image(bg, "Graphics/ui_start_background");
  // Image() turns aspect keeping on for a picture; the backdrop turns it off again so that it
  // covers the whole area on any screen shape.
  bgImage.SetPreserveAspect(false);
  engine::SceneObject& safe = b.SafeArea("SafeArea", area);
  engine::SceneObject& title = b.Rect("Title", safe);
  auto& titleImage = b.Image(title, "Graphics/ui_title");
  engine::SceneObject& tap = b.Rect("TapToPlay", safe);
  // Renamed only after Rect() has found the rectangle under "TapToPlay". Passing "TaptoPlay" to
  // Rect() would miss the table and give the default 100 by 100 rectangle.
  tap.SetName("TaptoPlay");
  auto& tapImage = b.Image(tap, "Graphics/ui_tap_to_play");
  auto& start = area.Add<game::GameStartArea>();
  start.SetButtonController(&button);
  start.SetUIEvents(b.Asset<game::UIEvents>("UIEvents"));
  start.SetTitle(&title);
  start.SetTitleImage(&titleImage);
  start.SetTaptoPlayTransform(tap.Find<engine::UiTransform>());
  start.SetTaptoPlay(&tap);
  start.SetTaptoPlayImage(&tapImage);
  start.SetGameStartArea(&touch);
  start.SetBackGround(&bg);
  start.SetBackGroundImage(&bgImage);

  // Which questions play: the shipped ones or an installed pack (hidden without packs).
  engine::SceneObject& choice = b.Rect("PackChoice", safe);
  b.Image(choice, nullptr, l.Color("HudBack"));
  auto& choiceButton = choice.Add<game::ButtonController>();
  auto& label = b.Label(b.Fill("PackChoiceText", choice), l.FontSize("Hud"), l.Color("HudText"),
                        engine::Text::Alignment::MiddleCenter);
  auto& packs = choice.Add<game::QuestionPackChoice>();
  packs.SetButton(&choiceButton);
  packs.SetLabel(&label);
}

}  // namespace app
