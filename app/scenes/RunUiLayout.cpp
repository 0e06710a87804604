/*
 * Holds the names that the run's interface expects and reads its layout from the tuning file.
 * ParseRunUiLayout starts from the struct's defaults, overwrites what it can read and gathers the
 * problems as text, so the caller always gets a usable layout. Two further checks compare that
 * layout with data from elsewhere: MissingWords with the English words, OutfitsNotInModels with
 * the skins and their colours. Both take this data as arguments, so the same code serves start-up
 * and the content check.
 */
#include "app/scenes/RunUiLayout.h"

#include "game/data/InterfaceWords.h"

namespace app {

// This list drives both the reading of pictures at start-up and the content check, so a picture
// newly used by a screen has to be added here too.
const std::vector<const char*> RUN_UI_PICTURES = {
    "Graphics/ui_pause",
    "Graphics/ui_paused",
    "Graphics/ui_resume",
    "Graphics/ui_restart",
    "Graphics/ui_settings",
    "Graphics/ui_settings_title",
    "Graphics/ui_back",
    "Graphics/ui_setting_sound",
    "Graphics/ui_setting_music",
    "Graphics/ui_setting_vibration",
    "Graphics/ui_setting_steering",
    "Graphics/ui_goal_mark",
    "Graphics/ui_star_on",
    "Graphics/ui_star_off",
    "Graphics/ui_new_best",
    "Graphics/ui_hand",
    "Graphics/ui_drag_hint",
    "Graphics/ui_wardrobe",
    "Graphics/ui_wardrobe_title",
    "Graphics/ui_close",
    "Graphics/ui_worn",
};
// The outfits' names are missing here because they come from the layout; MissingWords adds them.
const std::vector<const char*> RUN_UI_WORDS = {"hud_stage",       "error_more",      "setting_on",     "setting_off",
                                               "steering_gentle", "steering_normal", "steering_quick", "result_gates",
                                               "result_diamonds", "outfit_locked"};
// One word for each sensitivity step, in the same order as the rising SensitivityScales: gentle
// goes with the smallest factor. The three keys also stand in RUN_UI_WORDS, which is what gets
// them checked.
const std::array<const char*, game::GameSettings::SENSITIVITY_STEPS> STEERING_WORDS = {
    "steering_gentle", "steering_normal", "steering_quick"};

std::string Word(const std::string& key) { return game::InterfaceWords::Get(key, key); }

namespace {

// The builders ask for rectangles by these same strings, so a rename has to be made here, in the
// builders and in the tuning file together. The colours and font sizes below work the same way.
const std::vector<const char*> RECTS = {
    "PauseButton",   "PausedTitle",   "ResumeButton", "RestartButton", "SettingsButton", "SettingsPanel",
    "SettingsTitle", "BackButton",    "ProgressBar",  "GateMark",      "RunnerMark",     "GoalMark",
    "ResultPanel",   "ResultStar1",   "ResultStar2",  "ResultStar3",   "ResultGates",    "ResultDiamonds",
    "NewBest",       "Hint",          "HintInRun",    "HintHand",      "HintText",       "WardrobeButton",
    "WardrobeTitle", "WardrobeClose", "OutfitWorn"};
const std::vector<const char*> COLORS = {"Overlay",    "SettingsPanel", "On",         "Off",           "ValueText",
                                         "BarTrack",   "BarFill",       "GateOpen",   "GateRight",     "GateWrong",
                                         "RunnerMark", "ResultPanel",   "ResultText", "WardrobePanel", "OutfitCard",
                                         "OutfitLock", "OutfitText"};
const std::vector<const char*> FONT_SIZES = {"Value", "Result", "Outfit"};

}  // namespace

RunUiLayout ParseRunUiLayout(const engine::ContentFile& file) {
  RunUiLayout l;
  const LayoutReader r{file};
  const engine::ContentNode j = file.Root().AsObject();
  if (!j.IsEmpty()) {
    r.Rects(j, RECTS, l);
    // When a group is absent or empty its fields keep the struct's defaults; the other groups are
    // still read.
    if (const engine::ContentNode rows = j.Object("SettingsRows"); !rows.IsEmpty()) {
      r.Number(rows, "Top", l.RowTop, -2000.f, 0.f);
      r.Number(rows, "Height", l.RowHeight, 1.f, 500.f);
      r.Number(rows, "Gap", l.RowGap, 0.f, 200.f);
      r.Number(rows, "LabelWidth", l.LabelWidth, 1.f, 2000.f);
      r.Number(rows, "ValueWidth", l.ValueWidth, 1.f, 2000.f);
    }
    r.Number(j, "CornerRadius", l.CornerRadius, 0.f, 100.f);
    if (const engine::ContentNode sweep = j.Object("HintSweep"); !sweep.IsEmpty()) {
      r.Number(sweep, "Reach", l.HintReach, 0.f, 1000.f);
      r.Number(sweep, "Seconds", l.HintSeconds, 0.1f, 20.f);
    }
    if (const engine::ContentNode grid = j.Object("OutfitGrid"); !grid.IsEmpty()) {
      r.Number(grid, "Top", l.GridTop, -2000.f, 0.f);
      r.Integer(grid, "Columns", l.Columns, 1, 6);
      r.Number(grid, "Width", l.CardWidth, 10.f, 1000.f);
      r.Number(grid, "Height", l.CardHeight, 10.f, 1000.f);
      r.Number(grid, "Gap", l.CardGap, 0.f, 200.f);
    }
    // Takes 1 to MAX_OUTFITS entries. Thresholds must start at 0 and may repeat but not fall: 0,
    // 50, 50, 200 passes, while 0, 100, 50 is reported at the third.
    for (const engine::ContentNode& node : j.List("Outfits", MAX_OUTFITS, 1)) {
      const engine::ContentNode o = node.AsObject();
      if (o.IsEmpty()) continue;
      game::Outfit outfit;
      r.Name(o, "Word", outfit.Word);
      r.Integer(o, "Skin", outfit.Skin, 0, 15);
      r.Integer(o, "Color", outfit.Color, 0, 15);
      r.Integer(o, "Diamonds", outfit.Diamonds, 0, 1'000'000'000);
      if (l.Outfits.empty() && outfit.Diamonds != 0)
        o.Fail("Diamonds", "the first outfit must be free (0), so there is always one to wear");
      if (!l.Outfits.empty() && outfit.Diamonds < l.Outfits.back().Diamonds)
        o.Fail("Diamonds", "expected thresholds that do not fall");
      // An outfit with a bad threshold is kept as well, and the next one is compared with it:
      // after 0, 100, 50 an 80 passes.
      l.Outfits.push_back(outfit);
    }
    r.Integer(j, "GateMarks", l.GateMarks, 1, 64);
    r.Colors(j, COLORS, l);
    r.FontSizes(j, FONT_SIZES, 4.f, 200.f, l);
    static_assert(game::GameSettings::SENSITIVITY_STEPS == 3, "the steps are read as three numbers");
    if (glm::vec3 v; r.Keep(v, [&] { return j.Vec3("SensitivityScales", 0.1f, 4.f); })) {
      // The factors must rise strictly. 0.6, 1, 1.5 is taken; 1, 1, 2 is reported and the defaults
      // stay, so a half-read set is never used.
      if (v[0] < v[1] && v[1] < v[2])
        for (size_t i = 0; i < l.SensitivityScales.size(); ++i) l.SensitivityScales[i] = v[int(i)];
      else
        j.Fail("SensitivityScales", "expected rising factors");
    }
  }
  // Has to come after the last read and Fail, or later problems would be lost.
  for (const auto& p : file.Problems()) l.Problems.push_back(p.what());
  return l;
}

// The lookup is passed in, so the words can be tested against the loaded table or against a file
// just parsed. Two outfits that share a missing word give two lines.
std::vector<std::string> MissingWords(const RunUiLayout& layout, const std::function<bool(const std::string&)>& has) {
  std::vector<std::string> keys(RUN_UI_WORDS.begin(), RUN_UI_WORDS.end());
  for (const game::Outfit& o : layout.Outfits)
    if (!o.Word.empty()) keys.push_back(o.Word);
  std::vector<std::string> lines;
  for (const std::string& key : keys)
    if (!has(key))
      lines.push_back(std::string("Strings/") + game::InterfaceWords::FALLBACK_LANGUAGE + ".json: " + key +
                      ": missing: a word the interface shows");
  return lines;
}

std::vector<std::string> OutfitsNotInModels(const RunUiLayout& layout, const std::vector<size_t>& colours) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < layout.Outfits.size(); ++i) {
    const game::Outfit& o = layout.Outfits[i];
    // The skin is tested first, which keeps the colour lookup inside the list. With colours {4,
    // 2}, skin 1 colour 2 is reported, and skin 2 is reported without reading a count. Negative
    // values turn huge as size_t and fail too.
    if (size_t(o.Skin) >= colours.size() || size_t(o.Color) >= colours[size_t(o.Skin)])
      lines.push_back(std::string(RUN_UI_LAYOUT_TABLE) + ".json: Outfits[" + std::to_string(i) + "]: skin " +
                      std::to_string(o.Skin) + " colour " + std::to_string(o.Color) +
                      " is not in Tuning/ModelData.json");
  }
  return lines;
}

}  // namespace app
