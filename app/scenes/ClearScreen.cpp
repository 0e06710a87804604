/*
 * Builds the two overlays for a finished stage: the clear picture with its flash and next-stage
 * button, and the result panel with stars, gate and diamond counts. Each function lays out rects
 * through the builder, adds the game components to the safe area object, then hands them pointers
 * to the widgets and shared assets. StageEvents is the asset that ClearUI, ReloadUI and
 * ClearResult have in common. Nothing here decides when something appears; that is left to the
 * components.
 */
#include "app/scenes/UiScreens.h"

#include <string>

#include "engine/audio/SoundEmitter.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameSettings.h"
#include "game/data/InterfaceWords.h"
#include "game/data/SoundTable.h"
#include "game/data/StageRecords.h"
#include "game/frame/StageEvents.h"
#include "game/ui/ButtonController.h"
#include "game/ui/ClearResult.h"
#include "game/ui/ClearUI.h"
#include "game/ui/FadeEffect.h"
#include "game/ui/ReloadUI.h"
#include "game/ui/RunTally.h"

namespace app {

void BuildClear(UiBuilder& b, engine::SceneObject& root) {
  engine::SceneObject& safe = b.SafeArea("ClearUI", root);
  engine::SceneObject& flash = b.Rect("Flash", safe);
  auto& flashImage = b.Image(flash, "Graphics/ui_flash");
  // Taken out of hit testing, as the clear picture is below, so that neither can catch a press
  // meant for the button.
  flashImage.SetHitTarget(false);
  engine::SceneObject& clear = b.Rect("Clear", safe);
  auto& clearImage = b.Image(clear, "Graphics/ui_stage_clear");
  clearImage.SetHitTarget(false);
  auto& fade = safe.Add<game::FadeEffect>();
  // The fade and ClearUI are given the same two images, so a change to either picture reaches both
  // components.
  fade.SetBaseImage(&clearImage);
  fade.SetEffectImage(&flashImage);
  auto& audio = safe.Add<engine::SoundEmitter>();
  auto& ui = safe.Add<game::ClearUI>();
  ui.SetStageEvents(b.Asset<game::StageEvents>("StageEvents"));
  ui.SetSoundTable(b.Asset<game::SoundTable>(game::SoundTable::ASSET_NAME));
  ui.SetClearImage(&clearImage);
  ui.SetClearEffectImage(&flashImage);
  ui.SetAudioSource(&audio);
  ui.SetGameSettings(b.Asset<game::GameSettings>(game::GameSettings::ASSET_NAME));

  engine::SceneObject& button = b.Rect("ReloadButton", safe);
  auto& controller = b.Button(button, "Graphics/ui_next_stage");
  // The component sits on the safe area and not on the button object it is given, so the two can
  // be switched separately.
  auto& reload = safe.Add<game::ReloadUI>();
  reload.SetStageEvents(b.Asset<game::StageEvents>("StageEvents"));
  reload.SetButtonController(&controller);
  reload.SetReloadButtonObj(&button);
}

void BuildResult(UiBuilder& b, const RunUiLayout& l, engine::SceneObject& canvas, game::RunTally& tally) {
  engine::SceneObject& safe = b.SafeArea("StageResult", canvas);
  engine::SceneObject& panel = b.Rect("ResultPanel", safe);
  b.Round(panel, l.Color("ResultPanel"), l.CornerRadius, l.CornerRadius * 0.6f);
  auto& result = safe.Add<game::ClearResult>();
  for (size_t i = 0; i < game::StageRecords::MAX_STARS; ++i) {
    // Names count from 1 and slots from 0: i = 0 makes "ResultStar1" with its child
    // "ResultStar1Lit" and fills slot 0. The lit picture fills the unlit one, so hiding it leaves
    // the unlit star in view.
    const std::string name = "ResultStar" + std::to_string(i + 1);
    engine::SceneObject& star = b.Rect(name, panel);
    b.Image(star, "Graphics/ui_star_off").SetHitTarget(false);
    engine::SceneObject& lit = b.Fill(name + "Lit", star);
    b.Image(lit, "Graphics/ui_star_on").SetHitTarget(false);
    result.SetStar(i, &lit);
  }
  // The name selects the rect, while font size and colour are shared by both counts. The text
  // belongs to the new object, so the returned reference outlives the lambda.
  auto label = [&](const char* name) -> engine::Text& {
    auto& text = b.Rect(name, panel).Add<engine::Text>();
    text.SetFontSize(l.FontSize("Result"));
    text.SetColor(l.Color("ResultText"));
    text.SetHitTarget(false);
    return text;
  };
  result.SetGatesText(&label("ResultGates"));
  result.SetDiamondsText(&label("ResultDiamonds"));
  engine::SceneObject& best = b.Rect("NewBest", panel);
  b.Image(best, "Graphics/ui_new_best").SetHitTarget(false);
  result.SetNewBest(&best);
  result.SetPanel(&panel);
  // The tally is the caller's and goes in by address, so it must live as long as the result uses
  // it.
  result.SetRunTally(&tally);
  result.SetStageRecords(b.Asset<game::StageRecords>(game::StageRecords::ASSET_NAME));
  result.SetStageEvents(b.Asset<game::StageEvents>("StageEvents"));
  result.SetLabels(Word("result_gates"), Word("result_diamonds"));
}

}  // namespace app
