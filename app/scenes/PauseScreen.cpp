/*
 * Builds the pause button, the overlay with its menu items and the settings panel, all placed by a
 * RunUiLayout. BuildPause makes the widgets first, calls BuildSettings for the inner panel, and
 * then connects everything to one PauseMenu component. The settings panel has its own
 * SettingsMenu, which holds the toggles, the words they show and their colours.
 */
#include "app/scenes/UiScreens.h"

#include <array>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameSettings.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"
#include "game/ui/ButtonController.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/SettingsMenu.h"

namespace app {
namespace {

// A panel of the run's layout: its corner radius and a soft shadow.
engine::Image& Panel(UiBuilder& b, const RunUiLayout& l, engine::SceneObject& go, glm::vec4 color) {
  auto& image = b.Image(go, nullptr, color);
  image.SetCornerRadius(l.CornerRadius);
  // The shadow grows with the corners: a radius of 20 gives a shadow of 12.
  image.SetShadowSize(l.CornerRadius * 0.6f);
  return image;
}

// Builds the settings panel with a row for each choice and a back button, and returns it so that
// BuildPause can hand it to the pause menu.
engine::SceneObject& BuildSettings(UiBuilder& b, const RunUiLayout& l, engine::SceneObject& parent) {
  engine::SceneObject& panel = b.Rect("SettingsPanel", parent);
  Panel(b, l, panel, l.Color("SettingsPanel"));
  b.Image(b.Rect("SettingsTitle", panel), "Graphics/ui_settings_title").SetHitTarget(false);
  auto& menu = panel.Add<game::SettingsMenu>();
  menu.SetGameSettings(b.Asset<game::GameSettings>(game::GameSettings::ASSET_NAME));
  menu.SetColors(l.Color("On"), l.Color("Off"));
  std::array<std::string, game::GameSettings::SENSITIVITY_STEPS> steering;
  // One word for each sensitivity step, in step order; STEERING_WORDS needs at least
  // SENSITIVITY_STEPS entries.
  for (size_t i = 0; i < steering.size(); ++i) steering[i] = Word(STEERING_WORDS[i]);
  menu.SetWords(Word("setting_on"), Word("setting_off"), steering);
  struct RowSpec {
    const char* Name;
    const char* Picture;
    game::SettingsMenu::Choice Choice;
  };
  // The order here is the order on screen, from the top down. A new row needs a Choice that
  // SettingsMenu knows.
  const RowSpec rows[] = {
      {"SoundSetting", "Graphics/ui_setting_sound", game::SettingsMenu::Choice::Sound},
      {"MusicSetting", "Graphics/ui_setting_music", game::SettingsMenu::Choice::Music},
      {"VibrationSetting", "Graphics/ui_setting_vibration", game::SettingsMenu::Choice::Vibration},
      {"SteeringSetting", "Graphics/ui_setting_steering", game::SettingsMenu::Choice::Sensitivity},
  };
  const float width = l.LabelWidth + l.RowGap + l.ValueWidth;
  for (size_t i = 0; i < std::size(rows); ++i) {
    RectLayout r;
    r.AnchorMin = r.AnchorMax = {0.5f, 1.f};
    r.Pivot = {0.5f, 1.f};
    r.Size = {width, l.RowHeight};
    // Rows hang from the panel's top edge, so lower rows have smaller y. With RowTop -100,
    // RowHeight 80 and RowGap 20 they stand at -100, -200, -300 and -400.
    r.Position = {0.f, l.RowTop - float(i) * (l.RowHeight + l.RowGap)};
    engine::SceneObject& row = b.Object(rows[i].Name, panel, r);
    RectLayout label;
    label.AnchorMin = {0.f, 0.f};
    label.AnchorMax = {0.f, 1.f};
    label.Pivot = {0.f, 0.5f};
    // The anchors already span the row's height, so the zero adds nothing to it; only the width is
    // fixed.
    label.Size = {l.LabelWidth, 0.f};
    b.Image(b.Object("Label", row, label), rows[i].Picture).SetHitTarget(false);
    // Starts as a copy of the label's layout and is then moved to the row's right edge. As the row
    // is LabelWidth, RowGap and ValueWidth wide, exactly one gap remains between the two.
    RectLayout value = label;
    value.AnchorMin = {1.f, 0.f};
    value.AnchorMax = {1.f, 1.f};
    value.Pivot = {1.f, 0.5f};
    value.Size = {l.ValueWidth, 0.f};
    engine::SceneObject& toggle = b.Object(std::string(rows[i].Name) + "Toggle", row, value);
    auto& back = Panel(b, l, toggle, l.Color("On"));
    auto& button = toggle.Add<game::ButtonController>();
    engine::SceneObject& textObject = b.Fill("Value", toggle);
    auto& text = textObject.Add<engine::Text>();
    text.SetFontSize(l.FontSize("Value"));
    text.SetColor(l.Color("ValueText"));
    // The text covers the whole toggle, so it must let touches through to the button beneath it.
    text.SetHitTarget(false);
    menu.SetRow(rows[i].Choice, &button, &text, &back);
  }
  menu.SetBackButton(&b.Button(b.Rect("BackButton", panel), "Graphics/ui_back"));
  return panel;
}

}  // namespace

void BuildPause(UiBuilder& b, const RunUiLayout& l, engine::SceneObject& canvas) {
  engine::SceneObject& safe = b.SafeArea("PauseMenu", canvas);
  auto& pauseButton = b.Button(b.Rect("PauseButton", safe), "Graphics/ui_pause");

  engine::SceneObject& overlay = b.Fill("PauseOverlay", canvas);
  auto& dim = overlay.Add<engine::Image>();  // catches every touch behind the menu
  dim.SetColor(l.Color("Overlay"));
  // The buttons in a safe area of their own that stays on, so it is fitted to
  // the screen from the first frame, however long the overlay stays hidden.
  engine::SceneObject& safeItems = b.SafeArea("PauseOverlaySafeArea", canvas);
  engine::SceneObject& inner = b.Fill("PauseItems", safeItems);
  b.Image(b.Rect("PausedTitle", inner), "Graphics/ui_paused").SetHitTarget(false);
  auto& resume = b.Button(b.Rect("ResumeButton", inner), "Graphics/ui_resume");
  auto& restart = b.Button(b.Rect("RestartButton", inner), "Graphics/ui_restart");
  auto& settings = b.Button(b.Rect("SettingsButton", inner), "Graphics/ui_settings");
  engine::SceneObject& panel = BuildSettings(b, l, inner);

  // The menu sits with the pause button, outside the overlay and the items, so it stays on while
  // those are hidden. These two have different parents, so each must be given to it and switched
  // on its own.
  auto& menu = safe.Add<game::PauseMenu>();
  menu.SetUIEvents(b.Asset<game::UIEvents>("UIEvents"));
  menu.SetStageEvents(b.Asset<game::StageEvents>("StageEvents"));
  menu.SetPauseButton(&pauseButton);
  menu.SetOverlay(&overlay);
  menu.SetOverlayItems(&inner);
  menu.SetResumeButton(&resume);
  menu.SetRestartButton(&restart);
  menu.SetSettingsButton(&settings);
  menu.SetSettingsPanel(&panel);
}

}  // namespace app
