#pragma once
// The layout of the interface around a run (content/Tuning/RunUiLayout.json):
// the rectangles, colours and font sizes of the progress bar, the result, the
// hint, the wardrobe, the pause overlay and the settings panel; the settings
// rows, the wardrobe's outfit grid and outfits, the hint's sweep, the gate
// marks and the steering sensitivity steps. Every key is required; a problem
// is a line in Problems (the value keeps a neutral fallback). Also the words
// these screens show and the checks that tie the layout to other files.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/scenes/RunUiContent.h"
#include "app/scenes/UiLayoutTable.h"
#include "game/data/GameSettings.h"
#include "game/ui/Wardrobe.h"

namespace app {

// Every picture these screens show, by resource path.
extern const std::vector<const char*> RUN_UI_PICTURES;
// The keys of the words the interface's labels show (every one in the English
// table; the outfits' names are their Word keys).
extern const std::vector<const char*> RUN_UI_WORDS;
extern const std::array<const char*, game::GameSettings::SENSITIVITY_STEPS> STEERING_WORDS;

// The interface word under key in the chosen language.
std::string Word(const std::string& key);

inline constexpr size_t MAX_OUTFITS = 24;

// The authored layout; every key is required, and a problem is described in
// Problems (the value keeps a neutral fallback).
struct RunUiLayout : UiLayoutTable {
  float RowTop = -130.f, RowHeight = 80.f, RowGap = 16.f, LabelWidth = 230.f, ValueWidth = 180.f;
  float CornerRadius = 18.f;
  int32_t GateMarks = 12;
  float HintReach = 120.f, HintSeconds = 1.6f;
  std::vector<game::Outfit> Outfits;
  float GridTop = -120.f, CardWidth = 200.f, CardHeight = 110.f, CardGap = 16.f;
  int32_t Columns = 2;
  std::array<float, game::GameSettings::SENSITIVITY_STEPS> SensitivityScales{0.6f, 1.f, 1.5f};
  std::vector<std::string> Problems;
};

RunUiLayout ParseRunUiLayout(const engine::ContentFile& file);

// Each word the interface shows that has (the English table) lacks, as a problem line.
std::vector<std::string> MissingWords(const RunUiLayout& layout, const std::function<bool(const std::string&)>& has);
// Each outfit that is no skin of the models in one of its colours (colours:
// each skin's count of colours), as a problem line.
std::vector<std::string> OutfitsNotInModels(const RunUiLayout& layout, const std::vector<size_t>& colours);

}  // namespace app
