/*
 * Builds the wardrobe: a full-screen backdrop, then a safe-area object holding the open button and
 * a panel with the title, a grid of outfit cards and the close button. Each card's button, lock
 * and worn mark go to the Wardrobe component as the card is finished. The outfits, the panel's
 * parts and the shared assets follow after the loop.
 */
#include "app/scenes/UiScreens.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameProgressData.h"
#include "game/data/GameSettings.h"
#include "game/data/InterfaceWords.h"
#include "game/data/ModelData.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/UIEvents.h"
#include "game/ui/ButtonController.h"
#include "game/ui/Wardrobe.h"

namespace app {

void BuildWardrobe(UiBuilder& b, const RunUiLayout& l, engine::SceneObject& canvas) {
  // A backdrop over the whole screen (the notch's strips too) under the panel.
  engine::SceneObject& backdrop = b.Fill("WardrobeBackdrop", canvas);
  backdrop.Add<engine::Image>().SetColor(l.Color("WardrobePanel"));
  engine::SceneObject& safe = b.SafeArea("WardrobeMenu", canvas);
  auto& open = b.Button(b.Rect("WardrobeButton", safe), "Graphics/ui_wardrobe");
  engine::SceneObject& panel = b.Fill("WardrobePanel", safe);
  panel.Add<engine::Image>().SetColor(glm::vec4(0.f));  // catches every touch behind it
  b.Image(b.Rect("WardrobeTitle", panel), "Graphics/ui_wardrobe_title").SetHitTarget(false);
  auto& wardrobe = safe.Add<game::Wardrobe>();
  const auto& outfits = l.Outfits;
  // At least one column, since the index is divided by this count below.
  const int32_t columns = std::max(1, l.Columns);
  // Gaps lie between cards only, one fewer than the columns: 3 cards of 150 with gaps of 10 make
  // 450 + 20 = 470.
  const float rowWidth = float(columns) * l.CardWidth + float(columns - 1) * l.CardGap;
  for (size_t i = 0; i < outfits.size(); ++i) {
    // Fills row by row from the left: with 3 columns, index 4 lands in column 1 of row 1, both
    // counted from 0.
    const int32_t col = int32_t(i) % columns, row = int32_t(i) / columns;
    RectLayout r;
    // Anchored to the panel's top centre with the pivot at the card's top left corner, so Position
    // says where that corner goes.
    r.AnchorMin = r.AnchorMax = {0.5f, 1.f};
    r.Pivot = {0.f, 1.f};
    r.Size = {l.CardWidth, l.CardHeight};
    // Starting half a row to the left centres the grid: with the row of 470 above, the cards start
    // at -235, -75 and 85, and the last ends at 235. Each further row lies one card height and one
    // gap lower.
    r.Position = {-rowWidth * 0.5f + float(col) * (l.CardWidth + l.CardGap),
                  l.GridTop - float(row) * (l.CardHeight + l.CardGap)};
    const std::string name = "Outfit" + std::to_string(i + 1);
    engine::SceneObject& card = b.Object(name, panel, r);
    auto& back = card.Add<engine::Image>();
    back.SetColor(l.Color("OutfitCard"));
    back.SetCornerRadius(l.CornerRadius);
    back.SetShadowSize(l.CornerRadius * 0.5f);
    auto& button = card.Add<game::ButtonController>();
    auto& label = b.Fill("Name", card).Add<engine::Text>();
    label.SetText(Word(outfits[i].Word));
    label.SetFontSize(l.FontSize("Outfit"));
    label.SetColor(l.Color("OutfitText"));
    label.SetWordWrap(true);
    // The name, the worn mark, the lock and its text all let touches through, leaving the tap to
    // the card's own button even under the lock.
    label.SetHitTarget(false);
    engine::SceneObject& worn = b.Rect("OutfitWorn", card);
    // All cards share the layout key "OutfitWorn", so the card's own name is set only after Rect()
    // has used the key.
    worn.SetName(name + "Worn");
    b.Image(worn, "Graphics/ui_worn").SetHitTarget(false);
    engine::SceneObject& lock = b.Fill(name + "Lock", card);
    b.Round(lock, l.Color("OutfitLock"), l.CornerRadius);
    auto& need = b.Fill("Needs", lock).Add<engine::Text>();
    // The count is filled in once, while building; the text does not follow later changes to the
    // outfit's Diamonds.
    need.SetText(
        game::InterfaceWords::Fill(Word("outfit_locked"), {{"diamonds", std::to_string(outfits[i].Diamonds)}}));
    need.SetFontSize(l.FontSize("Outfit"));
    need.SetColor(l.Color("OutfitText"));
    need.SetHitTarget(false);
    // Cards are added in outfit order, one per outfit, matching the list given to SetOutfits()
    // below. Skipping one here would shift all the cards after it.
    wardrobe.AddCard(&button, &lock, &worn);
  }
  wardrobe.SetCloseButton(&b.Button(b.Rect("WardrobeClose", panel), "Graphics/ui_close"));
  wardrobe.SetOpenButton(&open);
  wardrobe.SetPanel(&panel);
  wardrobe.SetBackdrop(&backdrop);
  wardrobe.SetOutfits(outfits);
  wardrobe.SetGameProgressData(b.Asset<game::GameProgressData>(game::GameProgressData::ASSET_NAME));
  wardrobe.SetGameSettings(b.Asset<game::GameSettings>(game::GameSettings::ASSET_NAME));
  wardrobe.SetModelData(b.Asset<game::ModelData>(game::ModelData::ASSET_NAME));
  wardrobe.SetSceneEvents(b.Asset<game::SceneEvents>("SceneEvents"));
  wardrobe.SetUIEvents(b.Asset<game::UIEvents>("UIEvents"));
}

}  // namespace app
