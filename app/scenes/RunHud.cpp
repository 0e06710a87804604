/*
 * Builds two pieces of the run's interface under the game's canvas: the stage progress bar with
 * its marks, and the steering hint. Each gets its own safe area, and the components that drive it
 * sit on that safe area rather than on the pictures they move. Sizes and colours come from the
 * layout; the event assets are looked up by name. The tally made with the bar is returned because
 * the result screen is built from the same one.
 */
#include "app/scenes/UiScreens.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTransform.h"
#include "game/data/GameProgressData.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"
#include "game/ui/RunTally.h"
#include "game/ui/StageProgressBar.h"
#include "game/ui/SteerHint.h"

namespace app {

game::RunTally& BuildProgressBar(UiBuilder& b, const RunUiLayout& l, engine::SceneObject& canvas) {
  engine::SceneObject& safe = b.SafeArea("StageProgress", canvas);
  auto& tally = safe.Add<game::RunTally>();
  tally.SetGameProgressData(b.Asset<game::GameProgressData>(game::GameProgressData::ASSET_NAME));
  tally.SetPlayerEvents(b.Asset<game::PlayerEvents>("PlayerEvents"));
  tally.SetSceneEvents(b.Asset<game::SceneEvents>("SceneEvents"));
  engine::SceneObject& bar = b.Rect("ProgressBar", safe);
  const float barRadius = l.Rect("ProgressBar").Size.y * 0.5f;
  b.Round(bar, l.Color("BarTrack"), barRadius);
  RectLayout fillRect;
  // Both anchors sit at x 0 and span y 0 to 1, so the fill is pinned to one end of the bar at full
  // height and starts with no width.
  fillRect.AnchorMin = {0.f, 0.f};
  fillRect.AnchorMax = {0.f, 1.f};
  fillRect.Size = {0.f, 0.f};
  engine::SceneObject& fill = b.Object("ProgressFill", bar, fillRect);
  b.Round(fill, l.Color("BarFill"), barRadius);
  auto& progress = safe.Add<game::StageProgressBar>();
  // The runner under the gate marks: at a gate it rims that gate's mark.
  engine::SceneObject& runner = b.Rect("RunnerMark", bar);
  b.Round(runner, l.Color("RunnerMark"), l.Rect("RunnerMark").Size.x * 0.5f, 4.f);
  const RectLayout mark = l.Rect("GateMark");
  // The number of marks comes from the layout, not from the stage's gates: a GateMarks of 12 gives
  // GateMark1 to GateMark12 before the gates are known.
  for (int32_t i = 0; i < l.GateMarks; ++i) {
    engine::SceneObject& go = b.Object("GateMark" + std::to_string(i + 1), bar, mark);
    progress.AddGateMark(&b.Round(go, l.Color("GateOpen"), mark.Size.x * 0.5f, 3.f));
  }
  b.Image(b.Rect("GoalMark", bar), "Graphics/ui_goal_mark").SetHitTarget(false);
  progress.SetRunTally(&tally);
  progress.SetUIEvents(b.Asset<game::UIEvents>("UIEvents"));
  progress.SetStageEvents(b.Asset<game::StageEvents>("StageEvents"));
  progress.SetBar(&bar);
  progress.SetFill(fill.Find<engine::UiTransform>());
  progress.SetRunnerMark(runner.Find<engine::UiTransform>());
  progress.SetColors(l.Color("GateOpen"), l.Color("GateRight"), l.Color("GateWrong"));
  return tally;
}

void BuildHint(UiBuilder& b, const RunUiLayout& l, engine::SceneObject& canvas) {
  engine::SceneObject& safe = b.SafeArea("SteerHint", canvas);
  engine::SceneObject& hint = b.Rect("Hint", safe);
  // The hand is a child of the hint, so switching the hint off takes the hand with it.
  engine::SceneObject& hand = b.Rect("HintHand", hint);
  b.Image(hand, "Graphics/ui_hand").SetHitTarget(false);
  b.Image(b.Rect("HintText", hint), "Graphics/ui_drag_hint").SetHitTarget(false);
  auto& steer = safe.Add<game::SteerHint>();
  steer.SetPlayerEvents(b.Asset<game::PlayerEvents>("PlayerEvents"));
  steer.SetStageEvents(b.Asset<game::StageEvents>("StageEvents"));
  steer.SetUIEvents(b.Asset<game::UIEvents>("UIEvents"));
  steer.SetHint(&hint);
  steer.SetHand(hand.Find<engine::UiTransform>());
  steer.SetSweep(l.HintReach, l.HintSeconds);
  // Only the position of HintInRun is used; its size has no effect.
  steer.SetRunPlace(l.Rect("HintInRun").Position);
}

}  // namespace app
