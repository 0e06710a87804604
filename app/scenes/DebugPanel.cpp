/*
 * Builds the debug menu: an open button and a panel of rows that change the runner's speeds,
 * boost, skin, colour, camera and stage. DebugRows places the widgets, with a running index moving
 * each new row down and a running x moving each piece to the right, so the order of calls is the
 * order on screen. BuildDebug then adds a debug component to each row's object and connects it to
 * that row's buttons and texts and to the shared data assets it works on.
 */
#include "app/scenes/UiScreens.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameProgressData.h"
#include "game/data/ModelData.h"
#include "game/data/PlayerData.h"
#include "game/debug/DebugControls.h"
#include "game/frame/SceneEvents.h"
#include "game/ui/ButtonController.h"

namespace app {
namespace {

// The debug panel's rows, one under another: a label picture and the pieces
// that follow it from left to right.
class DebugRows {
 public:
  // Builder, layout and panel are kept as references, so the rows object must not outlive them;
  // BuildDebug uses it as a local.
  DebugRows(UiBuilder& b, const UiLayout& l, engine::SceneObject& panel) : m_B(b), m_L(l), m_Panel(panel) {}

  // X is the left edge of the next piece, counted from the row's own left edge. Piece advances it,
  // so a row has to be passed on by reference; a copy would make later pieces overlap.
  struct Row {
    engine::SceneObject* Object;
    float X = 0.f;
  };
  // The next row; picture (or null) is its label.
  Row Next(const char* name, const char* picture) {
    // Anchored to the panel's top edge and stretched across it, so the width of -24 is relative to
    // the panel and leaves 12 units free on each side.
    RectLayout r;
    r.AnchorMin = {0.f, 1.f};
    r.AnchorMax = {1.f, 1.f};
    r.Pivot = {0.5f, 1.f};
    r.Size = {-24.f, m_L.RowHeight};
    // Each call uses up one place. With RowTop -20, RowHeight 60 and RowGap 10, the first three
    // rows sit at -20, -90 and -160.
    r.Position = {0.f, m_L.RowTop - float(m_Index++) * (m_L.RowHeight + m_L.RowGap)};
    Row row{&m_B.Object(name, m_Panel, r), 0.f};
    if (picture) Piece(row, "Label", m_L.LabelWidth, picture);
    return row;
  }
  engine::SceneObject& Piece(Row& row, const char* name, float width, const char* picture = nullptr) {
    // Anchored to the row's left edge and stretched to its full height, so just the width is
    // given. With a gap of 10, a piece 100 wide starts at 0 and the next one at 110. Nothing
    // checks that the pieces fit into the row.
    RectLayout r;
    r.AnchorMin = {0.f, 0.f};
    r.AnchorMax = {0.f, 1.f};
    r.Pivot = {0.f, 0.5f};
    r.Size = {width, 0.f};
    r.Position = {row.X, 0.f};
    row.X += width + m_L.RowGap;
    engine::SceneObject& go = m_B.Object(name, *row.Object, r);
    if (picture) m_B.Image(go, picture);
    return go;
  }
  game::ButtonController& Button(Row& row, const char* name, float width, const char* picture) {
    // Piece gets no picture here because the builder's Button takes it.
    return m_B.Button(Piece(row, name, width), picture);
  }
  engine::Text& Value(Row& row, float width, float size) {
    return m_B.Label(Piece(row, "Value", width), size, m_L.Color("DebugText"), engine::Text::Alignment::MiddleCenter);
  }
  // minus, the value, plus: the shape of every stepper row.
  struct Stepper {
    game::ButtonController* Minus;
    engine::Text* Value;
    game::ButtonController* Plus;
  };
  Stepper Steps(Row& row) {
    Stepper s;
    // The order of these three statements is the order on screen, since each one advances the
    // row's X.
    s.Minus = &Button(row, "Minus", m_L.ButtonWidth, "Graphics/ui_debug_minus");
    s.Value = &Value(row, m_L.ValueWidth, m_L.FontSize("Debug"));
    s.Plus = &Button(row, "Plus", m_L.ButtonWidth, "Graphics/ui_debug_plus");
    return s;
  }
  // A row stepping one of the runner's speeds by step.
  template <class Speed>
  void SpeedRow(const char* name, const char* picture, float step, game::PlayerData* player) {
    Row row = Next(name, picture);
    const Stepper s = Steps(row);
    // Speed can be any component with the five setters used below; a type lacking one fails to
    // compile.
    auto& c = row.Object->Add<Speed>();
    c.SetPlayerData(player);
    c.SetChangeValue(step);
    c.SetPlusButton(s.Plus);
    c.SetMinusButton(s.Minus);
    c.SetSpeedText(s.Value);
  }

 private:
  UiBuilder& m_B;
  const UiLayout& m_L;
  engine::SceneObject& m_Panel;
  int m_Index = 0;
};

}  // namespace

void BuildDebug(UiBuilder& b, const UiLayout& l, engine::SceneObject& root) {
  engine::SceneObject& safe = b.SafeArea("DebugMenu", root);
  engine::SceneObject& panel = b.Rect("DebugPanel", safe);
  // Renamed after Rect has been given "DebugPanel"; from here on the object itself is called
  // "DebugMenu01".
  panel.SetName("DebugMenu01");
  b.Image(panel, nullptr, l.Color("DebugPanel"));
  engine::SceneObject& open = b.Rect("DebugButton", safe);
  // Sits on the safe area beside the panel it controls, so hiding the panel leaves both the
  // component and the open button in place.
  auto& menu = safe.Add<game::DebugMenuButton>();
  menu.SetDebugMenu01(&panel);
  menu.SetButtonController(&b.Button(open, "Graphics/ui_debug_open"));

  auto* player = b.Asset<game::PlayerData>(game::PlayerData::ASSET_NAME);
  auto* models = b.Asset<game::ModelData>(game::ModelData::ASSET_NAME);
  auto* progress = b.Asset<game::GameProgressData>(game::GameProgressData::ASSET_NAME);
  auto* sceneEvents = b.Asset<game::SceneEvents>("SceneEvents");
  // One rows object serves the whole panel, because its index is what keeps the rows apart. Moving
  // a block below moves its row.
  DebugRows rows(b, l, panel);
  rows.SpeedRow<game::PlayerSpeedDebug>("PlayerSpeedDebug", "Graphics/ui_debug_forward", l.PlayerSpeedStep, player);
  rows.SpeedRow<game::SideMoveSpeedDebug>("SideMoveSpeedDebug", "Graphics/ui_debug_side", l.SideSpeedStep, player);
  {
    auto row = rows.Next("CorrectAccelerateDebug", nullptr);
    // A row without a label picture starts at X 0, so a button as wide as a label lines up with
    // the labels of the other rows.
    auto& button = rows.Button(row, "Toggle", l.LabelWidth, "Graphics/ui_debug_boost");
    // The image is added here and not by Piece, because the component needs the image and Piece
    // returns the object.
    auto& on = b.Image(rows.Piece(row, "On", l.ButtonWidth * 1.3f), "Graphics/ui_debug_on");
    auto& c = row.Object->Add<game::CorrectAccelerateDebug>();
    c.SetButtonController(&button);
    c.SetPlayerData(player);
    c.SetToggleImage(&on);
  }
  {
    auto row = rows.Next("SkinAndColor", nullptr);
    auto& skinButton = rows.Button(row, "Skin", l.LabelWidth, "Graphics/ui_debug_skin");
    auto& colorButton = rows.Button(row, "Color", l.LabelWidth, "Graphics/ui_debug_color");
    // Two independent components share this row's object, each with its own button and both
    // working on the same model data.
    auto& skin = row.Object->Add<game::SkinChangeDebug>();
    skin.SetButtonController(&skinButton);
    skin.SetModelData(models);
    auto& color = row.Object->Add<game::ColorChangeDebug>();
    color.SetModelData(models);
    color.SetButtonController(&colorButton);
  }
  {
    auto row = rows.Next("CameraChangeDebug", nullptr);
    auto& button = rows.Button(row, "Camera", l.LabelWidth, "Graphics/ui_debug_camera");
    row.Object->Add<game::CameraChangeDebug>().SetButtonConteroller(&button);
  }
  {
    auto row = rows.Next("StageSelectDebug", "Graphics/ui_debug_stage");
    // The same minus, value and plus as in a speed row, but connected by hand, since this
    // component takes progress data and scene events in place of player data and a step.
    const auto s = rows.Steps(row);
    auto& c = row.Object->Add<game::StageSelectDebug>();
    c.SetGameProgressData(progress);
    c.SetSceneEvents(sceneEvents);
    c.SetPlusButton(s.Plus);
    c.SetMinusButton(s.Minus);
    c.SetNumberText(s.Value);
  }
  {
    auto row = rows.Next("ReloadDebug", nullptr);
    auto& button = rows.Button(row, "Reload", l.LabelWidth, "Graphics/ui_debug_reload");
    row.Object->Add<game::ReloadDebug>().SetButtonController(&button);
    // The stage being played beside it, which a reload would build again.
    auto& now = b.Label(rows.Piece(row, "Now", l.ValueWidth), l.FontSize("Debug") * 0.8f, l.Color("DebugText"),
                        engine::Text::Alignment::MiddleCenter);
    auto& shown = row.Object->Add<game::StageNumberDebug>();
    shown.SetGameProgressData(progress);
    shown.SetSceneEvents(sceneEvents);
    shown.SetStageNumber(&now);
  }
}

}  // namespace app
