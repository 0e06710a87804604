#pragma once
// The screens of the game's interface canvas, one function each, called in
// drawing order (bottom to top) while the canvas template is built: the
// layout's screens (UiLayout.json) and the run's (RunUiLayout.json).
#include "app/scenes/RunUiLayout.h"
#include "app/scenes/UiBuilder.h"
#include "app/scenes/UiLayout.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {
class RunTally;
}  // namespace game

namespace app {

// The stage and diamond count on top; the right/wrong feedback; the question
// being decided, pinned under the HUD.
void BuildHud(UiBuilder& b, const UiLayout& l, engine::SceneObject& root);
void BuildFeedback(UiBuilder& b, const UiLayout& l, engine::SceneObject& root);
void BuildQuestionBanner(UiBuilder& b, engine::SceneObject& root);
// STAGE CLEAR! with its flash and NEXT STAGE.
void BuildClear(UiBuilder& b, engine::SceneObject& root);
// The title, TAP TO PLAY and the question pack choice over the start backdrop.
void BuildStart(UiBuilder& b, const UiLayout& l, engine::SceneObject& root);
// The loading picture and the load error panel.
void BuildLoading(UiBuilder& b, const UiLayout& l, engine::SceneObject& root);
// The debug panel and its corner button.
void BuildDebug(UiBuilder& b, const UiLayout& l, engine::SceneObject& root);

// The run's tally and the progress bar over the HUD's edge.
game::RunTally& BuildProgressBar(UiBuilder& b, const RunUiLayout& l, engine::SceneObject& canvas);
// The stage's result on the clear screen, from tally.
void BuildResult(UiBuilder& b, const RunUiLayout& l, engine::SceneObject& canvas, game::RunTally& tally);
// The hand and DRAG TO STEER.
void BuildHint(UiBuilder& b, const RunUiLayout& l, engine::SceneObject& canvas);
// The wardrobe's button on the start screen and its panel of outfits.
void BuildWardrobe(UiBuilder& b, const RunUiLayout& l, engine::SceneObject& canvas);
// The pause button, the PAUSED overlay and its settings panel.
void BuildPause(UiBuilder& b, const RunUiLayout& l, engine::SceneObject& canvas);

}  // namespace app
