#include "app/scenes/UiContent.h"
#include "app/scenes/UiLayoutTable.h"

#include <algorithm>

#include "app/scenes/RunUiContent.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "engine/audio/SoundEmitter.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/resources/ContentReader.h"
#include "engine/resources/HtmlColor.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTransform.h"
#include "game/data/GameProgressData.h"
#include "game/data/GameSettings.h"
#include "game/data/InterfaceWords.h"
#include "game/data/ModelData.h"
#include "game/data/PlayerData.h"
#include "game/data/SoundTable.h"
#include "game/debug/DebugControls.h"
#include "game/debug/DebugTargets.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"
#include "game/player/Cameras.h"
#include "game/player/CharacterSkins.h"
#include "game/player/Player.h"
#include "game/stage/Quiz.h"
#include "game/stage/QuizGenerator.h"
#include "game/stage/StageManager.h"
#include "game/ui/AnswerResult.h"
#include "game/ui/ButtonManager.h"
#include "game/ui/ClearUI.h"
#include "game/ui/FadeEffect.h"
#include "game/ui/GameStartArea.h"
#include "game/ui/GameUICanvas.h"
#include "game/ui/LoadBackGround.h"
#include "game/ui/LoadErrorPanel.h"
#include "game/ui/PaddingSafeArea.h"
#include "game/ui/QuestionBanner.h"
#include "game/ui/QuestionPackChoice.h"
#include "game/ui/ReloadUI.h"
#include "game/ui/StageHud.h"
#include "game/ui/UIGenerator.h"

namespace app {
namespace {

bool g_DebugMenuShown = true;

// Every picture the interface shows, by resource path.
const std::vector<const char*> PICTURES = {
    "Graphics/ui_title",        "Graphics/ui_tap_to_play",  "Graphics/ui_start_background",
    "Graphics/ui_correct",      "Graphics/ui_wrong",        "Graphics/ui_stage_clear",
    "Graphics/ui_flash",        "Graphics/ui_next_stage",   "Graphics/ui_loading",
    "Graphics/ui_diamond",      "Graphics/ui_error_title",  "Graphics/ui_debug_open",
    "Graphics/ui_debug_plus",   "Graphics/ui_debug_minus",  "Graphics/ui_debug_forward",
    "Graphics/ui_debug_side",   "Graphics/ui_debug_boost",  "Graphics/ui_debug_skin",
    "Graphics/ui_debug_color",  "Graphics/ui_debug_camera", "Graphics/ui_debug_stage",
    "Graphics/ui_debug_reload", "Graphics/ui_debug_on",
};
const std::vector<const char*> RECTS = {
    "Title",      "TapToPlay",  "AnswerResult",   "Clear",          "Flash",         "ReloadButton",
    "Hud",        "HudStage",   "HudDiamondIcon", "HudDiamondText", "DebugButton",   "DebugPanel",
    "ErrorPanel", "ErrorTitle", "ErrorMessage",   "PackChoice",     "QuestionBanner"};
const std::vector<const char*> COLORS = {"HudBack", "HudText", "DebugPanel", "DebugText", "ErrorPanel", "ErrorText"};
const std::vector<const char*> FONT_SIZES = {"Hud", "Debug", "Error"};

// The authored layout of the interface. Every key is required; a problem is
// described in Problems (and the value keeps a neutral fallback).
struct UiLayout : UiLayoutTable {
  glm::vec2 DesignResolution{540.f, 960.f};
  float HeightMatch = 0.5f;
  float RowTop = 0.f, RowHeight = 56.f, RowGap = 8.f, LabelWidth = 180.f, ButtonWidth = 60.f, ValueWidth = 110.f;
  float AnswerDisplayTime = 1.f, HudPopScale = 1.4f, HudPopSeconds = 0.25f;
  float PlayerSpeedStep = 0.5f, SideSpeedStep = 0.05f;
  std::vector<std::string> Problems;
};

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
    r.Number(j, "HudPopScale", l.HudPopScale, 1.f);
    r.Positive(j, "HudPopSeconds", l.HudPopSeconds);
    r.Positive(j, "PlayerSpeedStep", l.PlayerSpeedStep);
    r.Positive(j, "SideSpeedStep", l.SideSpeedStep);
  }
  for (const auto& p : file.Problems()) l.Problems.push_back(p.what());
  return l;
}

// What RegisterUiContent read; the game scene is built from it.
struct UiState {
  UiLayout Layout;
  std::map<std::string, std::shared_ptr<engine::Picture>> Pictures;
};
UiState& State() {
  static UiState s;
  return s;
}

std::shared_ptr<engine::Picture> Picture(const std::string& name) {
  auto& pictures = State().Pictures;
  auto it = pictures.find(name);
  return it == pictures.end() ? nullptr : it->second;
}

// Builds the interface hierarchy into a scene (the template's own store, or a
// live scene), under root.
class CanvasBuilder {
 public:
  CanvasBuilder(engine::Scene& scene, const UiLayout& layout, engine::Assets& assets)
      : m_Scene(scene), m_Layout(layout), m_Assets(assets) {}

  engine::SceneObject& Object(const std::string& name, engine::SceneObject& parent, const RectLayout& r) {
    return CreateUiObject(m_Scene, name, parent, r);
  }
  engine::SceneObject& Fill(const std::string& name, engine::SceneObject& parent) {
    RectLayout r;
    r.AnchorMin = {0.f, 0.f};
    r.AnchorMax = {1.f, 1.f};
    r.Size = {0.f, 0.f};
    return Object(name, parent, r);
  }
  engine::SceneObject& Rect(const std::string& name, engine::SceneObject& parent) {
    return Object(name, parent, m_Layout.Rect(name));
  }
  engine::Image& Image(engine::SceneObject& go, const char* picture, glm::vec4 color = glm::vec4(1.f)) {
    auto& image = go.Add<engine::Image>();
    if (picture) {
      image.SetSprite(Picture(picture));
      image.SetPreserveAspect(true);
    }
    image.SetColor(color);
    return image;
  }
  engine::Text& Label(engine::SceneObject& go, float size, glm::vec4 color, engine::Text::Alignment a) {
    auto& text = go.Add<engine::Text>();
    text.SetFontSize(size);
    text.SetColor(color);
    text.SetAlignment(a);
    text.SetHitTarget(false);
    return text;
  }
  game::ButtonController& Button(engine::SceneObject& go, const char* picture) {
    Image(go, picture);
    return go.Add<game::ButtonController>();
  }
  template <class T>
  T* Asset(const char* name) {
    return m_Assets.Find<T>(name);
  }

  void Build(engine::SceneObject& root) {
    auto& canvas = root.Add<engine::Canvas>();
    canvas.SetDesignResolution(m_Layout.DesignResolution);
    canvas.SetHeightMatch(m_Layout.HeightMatch);
    canvas.SetDrawOrder(10);
    root.Add<game::GameUICanvas>();
    // Bottom to top: HUD, feedback, clear screen, start screen, loading, error, pause, debug.
    BuildHud(root);
    BuildFeedback(root);
    BuildQuestionBanner(root);
    BuildClear(root);
    BuildStart(root);
    BuildLoading(root);
    BuildRunUiOver(m_Scene, root, m_Assets);
    if (g_DebugMenuShown) BuildDebug(root);
  }

 private:
  engine::SceneObject& SafeArea(engine::SceneObject& parent) {
    engine::SceneObject& safe = Fill("SafeArea", parent);
    safe.Add<game::PaddingSafeArea>();
    return safe;
  }

  void BuildHud(engine::SceneObject& root) {
    engine::SceneObject& hudRoot = SafeArea(root);
    hudRoot.SetName("HudSafeArea");
    engine::SceneObject& panel = Rect("Hud", hudRoot);
    Image(panel, nullptr, m_Layout.Color("HudBack")).SetHitTarget(false);
    const float size = m_Layout.FontSize("Hud");
    auto& stage = Label(Rect("HudStage", panel), size, m_Layout.Color("HudText"), engine::Text::Alignment::MiddleLeft);
    Image(Rect("HudDiamondIcon", panel), "Graphics/ui_diamond").SetHitTarget(false);
    auto& diamonds =
        Label(Rect("HudDiamondText", panel), size, m_Layout.Color("HudText"), engine::Text::Alignment::MiddleCenter);
    auto& hud = hudRoot.Add<game::StageHud>();
    hud.SetGameProgressData(Asset<game::GameProgressData>(game::GameProgressData::ASSET_NAME));
    hud.SetPlayerEvents(Asset<game::PlayerEvents>("PlayerEvents"));
    hud.SetUIEvents(Asset<game::UIEvents>("UIEvents"));
    hud.SetStageEvents(Asset<game::StageEvents>("StageEvents"));
    hud.SetPanel(&panel);
    hud.SetStageText(&stage);
    hud.SetDiamondText(&diamonds);
    hud.SetStageFormat(game::InterfaceWords::Get("hud_stage", "hud_stage"));
    hud.SetPopScale(m_Layout.HudPopScale);
    hud.SetPopSeconds(m_Layout.HudPopSeconds);
  }

  void BuildFeedback(engine::SceneObject& root) {
    engine::SceneObject& safe = SafeArea(root);
    safe.SetName("AnswerSafeArea");
    engine::SceneObject& go = Rect("AnswerResult", safe);
    auto& image = Image(go, "Graphics/ui_correct");
    image.SetHitTarget(false);
    auto& result = go.Add<game::AnswerResult>();
    result.SetAnswerResultImage(&image);
    result.SetCorrectSprite(Picture("Graphics/ui_correct"));
    result.SetIncorrectSprite(Picture("Graphics/ui_wrong"));
    result.SetPlayerEvents(Asset<game::PlayerEvents>("PlayerEvents"));
    result.SetDisplayTime(m_Layout.AnswerDisplayTime);
    result.SetCorrectShowWhen(&CameraPassedTheSolvedGate);
  }

  // The question of the gate being decided, pinned under the HUD.
  void BuildQuestionBanner(engine::SceneObject& root) {
    engine::SceneObject& safe = SafeArea(root);
    safe.SetName("QuestionSafeArea");
    engine::SceneObject& go = Rect("QuestionBanner", safe);
    auto& image = Image(go, nullptr);
    image.SetHitTarget(false);
    image.SetPreserveAspect(true);
    auto& banner = go.Add<game::QuestionBanner>();
    banner.SetBannerImage(&image);
    banner.SetPlayerEvents(Asset<game::PlayerEvents>("PlayerEvents"));
    banner.SetQuestionSource(&QuestionAhead);
  }

  // The question picture on the board of the first gate the runner has not passed.
  static engine::SpriteDrawer* QuestionAhead() {
    const game::Player* runner = game::Player::Instance();
    const game::QuizGenerator* quiz = game::QuizGenerator::Instance();
    if (!runner || !runner->Transform() || !quiz) return nullptr;
    const float z = runner->Transform()->Position().z;
    const game::Quiz* ahead = nullptr;
    for (const game::Quiz* gate : quiz->Gates()) {
      const float gz = gate->GetTransform().Position().z;
      if (gz >= z - 0.5f && (!ahead || gz < ahead->GetTransform().Position().z)) ahead = gate;
    }
    return ahead ? ahead->QuestionSprite() : nullptr;
  }

  // Whether the camera drawn has passed the last gate the runner reached (a
  // panel it touches stands less than a metre ahead of it).
  static bool CameraPassedTheSolvedGate() {
    const game::Player* runner = game::Player::Instance();
    const game::QuizGenerator* quiz = game::QuizGenerator::Instance();
    const engine::Camera* camera = engine::Camera::Main();
    if (!runner || !runner->Transform() || !quiz || !camera) return true;
    const float z = runner->Transform()->Position().z;
    float passed = -1e30f;
    for (const game::Quiz* gate : quiz->Gates())
      if (const float gz = gate->GetTransform().Position().z; gz <= z + 1.f) passed = std::max(passed, gz);
    return camera->GetTransform().Position().z > passed + 0.5f;
  }

  void BuildClear(engine::SceneObject& root) {
    engine::SceneObject& safe = SafeArea(root);
    safe.SetName("ClearUI");
    engine::SceneObject& flash = Rect("Flash", safe);
    auto& flashImage = Image(flash, "Graphics/ui_flash");
    flashImage.SetHitTarget(false);
    engine::SceneObject& clear = Rect("Clear", safe);
    auto& clearImage = Image(clear, "Graphics/ui_stage_clear");
    clearImage.SetHitTarget(false);
    auto& fade = safe.Add<game::FadeEffect>();
    fade.SetBaseImage(&clearImage);
    fade.SetEffectImage(&flashImage);
    auto& audio = safe.Add<engine::SoundEmitter>();
    auto& ui = safe.Add<game::ClearUI>();
    ui.SetStageEvents(Asset<game::StageEvents>("StageEvents"));
    ui.SetSoundTable(Asset<game::SoundTable>(game::SoundTable::ASSET_NAME));
    ui.SetClearImage(&clearImage);
    ui.SetClearEffectImage(&flashImage);
    ui.SetAudioSource(&audio);
    ui.SetGameSettings(Asset<game::GameSettings>(game::GameSettings::ASSET_NAME));

    engine::SceneObject& button = Rect("ReloadButton", safe);
    auto& controller = Button(button, "Graphics/ui_next_stage");
    auto& reload = safe.Add<game::ReloadUI>();
    reload.SetStageEvents(Asset<game::StageEvents>("StageEvents"));
    reload.SetButtonController(&controller);
    reload.SetReloadButtonObj(&button);
  }

  void BuildStart(engine::SceneObject& root) {
    engine::SceneObject& area = Fill("GameStartArea", root);
    auto& touch = Image(area, nullptr, glm::vec4(1.f, 1.f, 1.f, 0.f));  // catches the touch, draws nothing
    auto& button = area.Add<game::ButtonController>();
    engine::SceneObject& bg = Fill("BackGround", area);
    auto& bgImage = Image(bg, "Graphics/ui_start_background");
    bgImage.SetPreserveAspect(false);
    engine::SceneObject& safe = SafeArea(area);
    engine::SceneObject& title = Rect("Title", safe);
    auto& titleImage = Image(title, "Graphics/ui_title");
    engine::SceneObject& tap = Rect("TapToPlay", safe);
    tap.SetName("TaptoPlay");
    auto& tapImage = Image(tap, "Graphics/ui_tap_to_play");
    auto& start = area.Add<game::GameStartArea>();
    start.SetButtonController(&button);
    start.SetUIEvents(Asset<game::UIEvents>("UIEvents"));
    start.SetTitle(&title);
    start.SetTitleImage(&titleImage);
    start.SetTaptoPlayTransform(tap.Find<engine::UiTransform>());
    start.SetTaptoPlay(&tap);
    start.SetTaptoPlayImage(&tapImage);
    start.SetGameStartArea(&touch);
    start.SetBackGround(&bg);
    start.SetBackGroundImage(&bgImage);

    // Which questions play: the shipped ones or an installed pack (hidden without packs).
    engine::SceneObject& choice = Rect("PackChoice", safe);
    Image(choice, nullptr, m_Layout.Color("HudBack"));
    auto& choiceButton = choice.Add<game::ButtonController>();
    auto& label = Label(Fill("PackChoiceText", choice), m_Layout.FontSize("Hud"), m_Layout.Color("HudText"),
                        engine::Text::Alignment::MiddleCenter);
    auto& packs = choice.Add<game::QuestionPackChoice>();
    packs.SetButton(&choiceButton);
    packs.SetLabel(&label);
  }

  void BuildLoading(engine::SceneObject& root) {
    engine::SceneObject& loading = Fill("LoadBackGround", root);
    auto& image = Image(loading, "Graphics/ui_loading");
    image.SetPreserveAspect(false);
    auto& load = loading.Add<game::LoadBackGround>();
    load.SetSceneEvents(Asset<game::SceneEvents>("SceneEvents"));
    load.SetBackGround(&image);

    engine::SceneObject& holder = SafeArea(root);
    holder.SetName("LoadError");
    engine::SceneObject& panel = Rect("ErrorPanel", holder);
    Image(panel, nullptr, m_Layout.Color("ErrorPanel"));
    Image(Rect("ErrorTitle", panel), "Graphics/ui_error_title").SetHitTarget(false);
    auto& message = Label(Rect("ErrorMessage", panel), m_Layout.FontSize("Error"), m_Layout.Color("ErrorText"),
                          engine::Text::Alignment::UpperLeft);
    message.SetWordWrap(true);
    message.SetBreakLongWords(true);  // a file's path stays inside the panel
    auto& errors = holder.Add<game::LoadErrorPanel>();
    errors.SetSceneEvents(Asset<game::SceneEvents>("SceneEvents"));
    errors.SetPanel(&panel);
    errors.SetMessageText(&message);
    // The panel of broken content reads right even when the words are what is broken.
    errors.SetMoreWord(game::InterfaceWords::Get("error_more", "({count} more in the log)"));
  }

  // One row of the debug panel: a label picture and what follows it.
  struct Row {
    engine::SceneObject* Object;
    float X = 0.f;
  };
  Row MakeRow(engine::SceneObject& panel, int index, const char* name, const char* picture) {
    RectLayout r;
    r.AnchorMin = {0.f, 1.f};
    r.AnchorMax = {1.f, 1.f};
    r.Pivot = {0.5f, 1.f};
    r.Size = {-24.f, m_Layout.RowHeight};
    r.Position = {0.f, m_Layout.RowTop - float(index) * (m_Layout.RowHeight + m_Layout.RowGap)};
    engine::SceneObject& row = Object(name, panel, r);
    Row out{&row, 0.f};
    if (picture) Piece(out, "Label", m_Layout.LabelWidth, picture);
    return out;
  }
  engine::SceneObject& Piece(Row& row, const char* name, float width, const char* picture = nullptr) {
    RectLayout r;
    r.AnchorMin = {0.f, 0.f};
    r.AnchorMax = {0.f, 1.f};
    r.Pivot = {0.f, 0.5f};
    r.Size = {width, 0.f};
    r.Position = {row.X, 0.f};
    row.X += width + m_Layout.RowGap;
    engine::SceneObject& go = Object(name, *row.Object, r);
    if (picture) Image(go, picture);
    return go;
  }
  engine::Text& Value(Row& row) {
    return Label(Piece(row, "Value", m_Layout.ValueWidth), m_Layout.FontSize("Debug"), m_Layout.Color("DebugText"),
                 engine::Text::Alignment::MiddleCenter);
  }
  game::ButtonController& RowButton(Row& row, const char* name, float width, const char* picture) {
    return Button(Piece(row, name, width), picture);
  }

  void BuildDebug(engine::SceneObject& root) {
    engine::SceneObject& safe = SafeArea(root);
    safe.SetName("DebugMenu");
    engine::SceneObject& panel = Rect("DebugPanel", safe);
    panel.SetName("DebugMenu01");
    Image(panel, nullptr, m_Layout.Color("DebugPanel"));
    engine::SceneObject& open = Rect("DebugButton", safe);
    auto& menu = safe.Add<game::DebugMenuButton>();
    menu.SetDebugMenu01(&panel);
    menu.SetButtonController(&Button(open, "Graphics/ui_debug_open"));

    auto* player = Asset<game::PlayerData>(game::PlayerData::ASSET_NAME);
    auto* models = Asset<game::ModelData>(game::ModelData::ASSET_NAME);
    auto* progress = Asset<game::GameProgressData>(game::GameProgressData::ASSET_NAME);
    auto* sceneEvents = Asset<game::SceneEvents>("SceneEvents");
    const float bw = m_Layout.ButtonWidth;
    int index = 0;
    {
      Row row = MakeRow(panel, index++, "PlayerSpeedDebug", "Graphics/ui_debug_forward");
      auto& minus = RowButton(row, "Minus", bw, "Graphics/ui_debug_minus");
      auto& value = Value(row);
      auto& plus = RowButton(row, "Plus", bw, "Graphics/ui_debug_plus");
      auto& c = row.Object->Add<game::PlayerSpeedDebug>();
      c.SetPlayerData(player);
      c.SetChangeValue(m_Layout.PlayerSpeedStep);
      c.SetPlusButton(&plus);
      c.SetMinusButton(&minus);
      c.SetSpeedText(&value);
    }
    {
      Row row = MakeRow(panel, index++, "SideMoveSpeedDebug", "Graphics/ui_debug_side");
      auto& minus = RowButton(row, "Minus", bw, "Graphics/ui_debug_minus");
      auto& value = Value(row);
      auto& plus = RowButton(row, "Plus", bw, "Graphics/ui_debug_plus");
      auto& c = row.Object->Add<game::SideMoveSpeedDebug>();
      c.SetPlayerData(player);
      c.SetChangeValue(m_Layout.SideSpeedStep);
      c.SetPlusButton(&plus);
      c.SetMinusButton(&minus);
      c.SetSpeedText(&value);
    }
    {
      Row row = MakeRow(panel, index++, "CorrectAccelerateDebug", nullptr);
      auto& button = RowButton(row, "Toggle", m_Layout.LabelWidth, "Graphics/ui_debug_boost");
      auto& on = Image(Piece(row, "On", bw * 1.3f), "Graphics/ui_debug_on");
      auto& c = row.Object->Add<game::CorrectAccelerateDebug>();
      c.SetButtonController(&button);
      c.SetPlayerData(player);
      c.SetToggleImage(&on);
    }
    {
      Row row = MakeRow(panel, index++, "SkinAndColor", nullptr);
      auto& skinButton = RowButton(row, "Skin", m_Layout.LabelWidth, "Graphics/ui_debug_skin");
      auto& colorButton = RowButton(row, "Color", m_Layout.LabelWidth, "Graphics/ui_debug_color");
      auto& skin = row.Object->Add<game::SkinChangeDebug>();
      skin.SetButtonController(&skinButton);
      skin.SetModelData(models);
      auto& color = row.Object->Add<game::ColorChangeDebug>();
      color.SetModelData(models);
      color.SetButtonController(&colorButton);
    }
    {
      Row row = MakeRow(panel, index++, "CameraChangeDebug", nullptr);
      auto& button = RowButton(row, "Camera", m_Layout.LabelWidth, "Graphics/ui_debug_camera");
      row.Object->Add<game::CameraChangeDebug>().SetButtonConteroller(&button);
    }
    {
      Row row = MakeRow(panel, index++, "StageSelectDebug", "Graphics/ui_debug_stage");
      auto& minus = RowButton(row, "Minus", bw, "Graphics/ui_debug_minus");
      auto& value = Value(row);
      auto& plus = RowButton(row, "Plus", bw, "Graphics/ui_debug_plus");
      auto& c = row.Object->Add<game::StageSelectDebug>();
      c.SetGameProgressData(progress);
      c.SetSceneEvents(sceneEvents);
      c.SetPlusButton(&plus);
      c.SetMinusButton(&minus);
      c.SetNumberText(&value);
    }
    {
      Row row = MakeRow(panel, index++, "ReloadDebug", nullptr);
      auto& button = RowButton(row, "Reload", m_Layout.LabelWidth, "Graphics/ui_debug_reload");
      row.Object->Add<game::ReloadDebug>().SetButtonController(&button);
      // The stage being played beside it, which a reload would build again.
      auto& now = Label(Piece(row, "Now", m_Layout.ValueWidth), m_Layout.FontSize("Debug") * 0.8f,
                        m_Layout.Color("DebugText"), engine::Text::Alignment::MiddleCenter);
      auto& shown = row.Object->Add<game::StageNumberDebug>();
      shown.SetGameProgressData(progress);
      shown.SetSceneEvents(sceneEvents);
      shown.SetStageNumber(&now);
    }
  }

  engine::Scene& m_Scene;
  const UiLayout& m_Layout;
  engine::Assets& m_Assets;
};

template <class T>
T& FindOrAdd(engine::Assets& assets, const char* name) {
  if (T* t = assets.Find<T>(name)) return *t;
  return assets.Add<T>(name);
}

// The debug controls reach the character, the cameras and the stage manager
// of the running scene.
void WireDebugTargets() {
  game::DebugTargets::ChangeSkin = [](const game::CharacterModel& m) {
    game::Player* player = game::Player::Instance();
    const engine::ObjectTemplate* model = m.Model().Get();
    if (player && model) player->ChangeSkin(*model, game::CharacterSkins::Avatar(m.Avatar()), m.DeleteItems());
  };
  game::DebugTargets::ChangeColor = [](const std::string& name) {
    game::Player* player = game::Player::Instance();
    if (auto material = game::CharacterSkins::MaterialNamed(name); player && material) player->ChangeColor(material);
  };
  game::DebugTargets::ChangeMain = [] {
    if (game::Cameras* cameras = game::Cameras::Instance()) cameras->ChangeMain();
  };
  game::DebugTargets::MaxStageCount = [] {
    const game::StageManager* stage = game::StageManager::Instance();
    return stage ? stage->MaxStageCount() : 0;
  };
}

}  // namespace

void SetDebugMenuShown(bool shown) { g_DebugMenuShown = shown; }
bool DebugMenuShown() { return g_DebugMenuShown; }

void RegisterUiContent(engine::Engine& e) {
  auto& assets = e.SharedAssets();
  // The progress record and the tuning assets belong to the stage's content;
  // fresh ones stand in when it has not registered them (an interface-only run).
  FindOrAdd<game::GameProgressData>(assets, game::GameProgressData::ASSET_NAME);
  FindOrAdd<game::PlayerData>(assets, game::PlayerData::ASSET_NAME);
  FindOrAdd<game::ModelData>(assets, game::ModelData::ASSET_NAME);

  UiState& state = State();
  state = UiState{};
  state.Layout = ParseUiLayout(engine::ContentFile::FromResource(UI_LAYOUT_TABLE, engine::ContentMode::CollectAll));
  for (const std::string& p : state.Layout.Problems) engine::Log::Error(p);
  for (const char* name : PICTURES) {
    auto picture = engine::Resources::ReadPicture(name);
    if (!picture) engine::Log::Warning(std::string("Interface picture \"") + name + "\" is missing");
    state.Pictures[name] = std::move(picture);
  }
  WireDebugTargets();
}

void RegisterUiCanvasTemplate(engine::Engine& e) {
  auto& assets = e.SharedAssets();
  auto& tmpl = assets.Add<engine::ObjectTemplate>(UI_CANVAS_TEMPLATE_NAME, UI_CANVAS_TEMPLATE_NAME);
  tmpl.Root().Add<engine::UiTransform>();
  CanvasBuilder(*tmpl.Root().GetScene(), State().Layout, assets).Build(tmpl.Root());
}

void BuildUiManagers(engine::Scene& scene) {
  scene.CreateObject("ButtonManager").Add<game::ButtonManager>().SetIsDontDestory(true);
}

void BuildUiInGameScene(engine::Scene& scene) {
  // The interface is the template's copy, made when the scene starts.
  auto* tmpl = engine::Engine::Get().SharedAssets().Find<engine::ObjectTemplate>(UI_CANVAS_TEMPLATE_NAME);
  scene.CreateObject("UIGenerator").Add<game::UIGenerator>().SetGameUICanvasTemplate(tmpl);
}

bool CheckUiContent(const std::string& contentDir, std::ostream& out) {
  const UiLayout layout = ParseUiLayout(engine::ContentFile::FromFolder(
      contentDir, std::string(UI_LAYOUT_TABLE) + ".json", engine::ContentMode::CollectAll));
  for (const std::string& p : layout.Problems) out << p << "\n";
  const bool picturesOk = CheckPicturesListed(contentDir, PICTURES, out);
  return layout.Problems.empty() && picturesOk;
}

}  // namespace app
