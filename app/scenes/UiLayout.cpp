/*
 * Turns the layout file into a UiLayout and lists the pictures and keys the interface needs.
 * ParseUiLayout reads through a LayoutReader, which writes a value only when reading it added no
 * problem, so the struct's initial values remain as fallbacks. The file's problems travel in the
 * result, and the caller decides what to do with them.
 */
#include "app/scenes/UiLayout.h"

namespace app {

// The start-up read and the content check both walk this list, so a picture added to one of these
// screens has to be added here as well.
const std::vector<const char*> UI_PICTURES = {
    "Graphics/ui_title",        "Graphics/ui_tap_to_play",  "Graphics/ui_start_background",
    "Graphics/ui_correct",      "Graphics/ui_wrong",        "Graphics/ui_stage_clear",
    "Graphics/ui_flash",        "Graphics/ui_next_stage",   "Graphics/ui_loading",
    "Graphics/ui_diamond",      "Graphics/ui_error_title",  "Graphics/ui_debug_open",
    "Graphics/ui_debug_plus",   "Graphics/ui_debug_minus",  "Graphics/ui_debug_forward",
    "Graphics/ui_debug_side",   "Graphics/ui_debug_boost",  "Graphics/ui_debug_skin",
    "Graphics/ui_debug_color",  "Graphics/ui_debug_camera", "Graphics/ui_debug_stage",
    "Graphics/ui_debug_reload", "Graphics/ui_debug_on",
};
namespace {

// Only rectangles named here are copied from the file. One that a screen asks for but this list
// lacks comes out as the default rectangle, with no problem reported.
const std::vector<const char*> RECTS = {
    "Title",      "TapToPlay",  "AnswerResult",   "Clear",          "Flash",         "ReloadButton",
    "Hud",        "HudStage",   "HudDiamondIcon", "HudDiamondText", "DebugButton",   "DebugPanel",
    "ErrorPanel", "ErrorTitle", "ErrorMessage",   "PackChoice",     "QuestionBanner"};
const std::vector<const char*> COLORS = {"HudBack", "HudText", "DebugPanel", "DebugText", "ErrorPanel", "ErrorText"};
const std::vector<const char*> FONT_SIZES = {"Hud", "Debug", "Error"};

}  // namespace

UiLayout ParseUiLayout(const engine::ContentFile& file) {
  UiLayout l;
  const LayoutReader r{file};
  const engine::ContentNode j = file.Root().AsObject();
  if (!j.IsEmpty()) {
    r.Vec2(j, "DesignResolution", l.DesignResolution, 1.f);
    r.Number(j, "HeightMatch", l.HeightMatch, 0.f, 1.f);
    r.Rects(j, RECTS, l);
    if (const engine::ContentNode rows = j.Object("DebugRows"); !rows.IsEmpty()) {
      r.Number(rows, "Top", l.RowTop);
      r.Positive(rows, "Height", l.RowHeight);
      r.Number(rows, "Gap", l.RowGap);
      r.Positive(rows, "LabelWidth", l.LabelWidth);
      r.Positive(rows, "ButtonWidth", l.ButtonWidth);
      r.Positive(rows, "ValueWidth", l.ValueWidth);
    }
    r.Colors(j, COLORS, l);
    r.FontSizes(j, FONT_SIZES, 4.f, 200.f, l);
    r.Positive(j, "AnswerDisplayTime", l.AnswerDisplayTime);
    // The lower bound is 1: a 0.8 in the file is a problem, and the 1.4 from UiLayout stays.
    r.Number(j, "HudPopScale", l.HudPopScale, 1.f);
    r.Positive(j, "HudPopSeconds", l.HudPopSeconds);
    r.Positive(j, "PlayerSpeedStep", l.PlayerSpeedStep);
    r.Positive(j, "SideSpeedStep", l.SideSpeedStep);
  }
  // Copied last, since each read above may add to the file's list.
  for (const auto& p : file.Problems()) l.Problems.push_back(p.what());
  return l;
}

}  // namespace app
