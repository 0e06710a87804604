#include "app/scenes/RunUiContent.h"
#include "app/scenes/UiLayoutTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "engine/audio/SoundEmitter.h"
#include "engine/core/Engine.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ContentReader.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTransform.h"
#include "game/data/GameProgressData.h"
#include "game/data/GameSettings.h"
#include "game/data/InterfaceWords.h"
#include "game/data/ModelData.h"
#include "game/data/SoundClips.h"
#include "game/data/StageRecords.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"
#include "game/player/CharacterSkins.h"
#include "game/player/Player.h"
#include "game/stage/Goal.h"
#include "game/stage/Quiz.h"
#include "game/stage/QuizGenerator.h"
#include "game/ui/ButtonController.h"
#include "game/ui/ClearResult.h"
#include "game/ui/PaddingSafeArea.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/RunSounds.h"
#include "game/ui/RunTally.h"
#include "game/ui/RunVibration.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/StageProgressBar.h"
#include "game/ui/SteerHint.h"
#include "game/ui/Wardrobe.h"

namespace app {
namespace {

const std::vector<const char*> PICTURES = {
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
const std::vector<const char*> RECTS = {
    "PauseButton",   "PausedTitle", "ResumeButton", "RestartButton", "SettingsButton", "SettingsPanel",
    "SettingsTitle", "BackButton",  "ProgressBar",  "GateMark",      "RunnerMark",     "GoalMark",
    "ResultPanel",   "ResultStar1", "ResultStar2",  "ResultStar3",   "ResultGates",    "ResultDiamonds",
    "NewBest",       "Hint",        "HintHand",     "HintText",      "WardrobeButton", "WardrobeTitle",
    "WardrobeClose", "OutfitWorn"};
const std::vector<const char*> COLORS = {"Overlay",    "SettingsPanel", "On",         "Off",           "ValueText",
                                         "BarTrack",   "BarFill",       "GateOpen",   "GateRight",     "GateWrong",
                                         "RunnerMark", "ResultPanel",   "ResultText", "WardrobePanel", "OutfitCard",
                                         "OutfitLock", "OutfitText"};
const std::vector<const char*> FONT_SIZES = {"Value", "Result", "Outfit"};
// The words of the run interface's labels, from the interface words (every
// one in the English table; the outfits' names are their Word keys).
const char* const WORDS[] = {"hud_stage",       "error_more",     "setting_on",   "setting_off",     "steering_gentle",
                             "steering_normal", "steering_quick", "result_gates", "result_diamonds", "outfit_locked"};
const std::array<const char*, game::GameSettings::SENSITIVITY_STEPS> STEERING_WORDS = {
    "steering_gentle", "steering_normal", "steering_quick"};

std::string Word(const std::string& key) { return game::InterfaceWords::Get(key, key); }

constexpr size_t MAX_OUTFITS = 24;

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

RunUiLayout ParseRunUiLayout(const engine::ContentFile& file) {
  RunUiLayout l;
  const LayoutReader r{file};
  const engine::ContentNode j = file.Root().AsObject();
  if (!j.IsEmpty()) {
    r.Rects(j, RECTS, l);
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
      l.Outfits.push_back(outfit);
    }
    r.Integer(j, "GateMarks", l.GateMarks, 1, 64);
    r.Colors(j, COLORS, l);
    r.FontSizes(j, FONT_SIZES, 4.f, 200.f, l);
    static_assert(game::GameSettings::SENSITIVITY_STEPS == 3, "the steps are read as three numbers");
    if (glm::vec3 v; r.Keep(v, [&] { return j.Vec3("SensitivityScales", 0.1f, 4.f); })) {
      if (v[0] < v[1] && v[1] < v[2])
        for (size_t i = 0; i < l.SensitivityScales.size(); ++i) l.SensitivityScales[i] = v[int(i)];
      else
        j.Fail("SensitivityScales", "expected rising factors");
    }
  }
  for (const auto& p : file.Problems()) l.Problems.push_back(p.what());
  return l;
}

// Each word the interface shows that has (the English table) lacks, as a problem line.
std::vector<std::string> MissingWords(const RunUiLayout& layout, const std::function<bool(const std::string&)>& has) {
  std::vector<std::string> keys(std::begin(WORDS), std::end(WORDS));
  for (const game::Outfit& o : layout.Outfits)
    if (!o.Word.empty()) keys.push_back(o.Word);
  std::vector<std::string> lines;
  for (const std::string& key : keys)
    if (!has(key))
      lines.push_back(std::string("Strings/") + game::InterfaceWords::FALLBACK_LANGUAGE + ".json: " + key +
                      ": missing: a word the interface shows");
  return lines;
}

// Each outfit that is no skin of the models in one of its colours (colours:
// each skin's count of colours), as a problem line.
std::vector<std::string> OutfitsNotInModels(const RunUiLayout& layout, const std::vector<size_t>& colours) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < layout.Outfits.size(); ++i) {
    const game::Outfit& o = layout.Outfits[i];
    if (size_t(o.Skin) >= colours.size() || size_t(o.Color) >= colours[size_t(o.Skin)])
      lines.push_back(std::string(RUN_UI_LAYOUT_TABLE) + ".json: Outfits[" + std::to_string(i) + "]: skin " +
                      std::to_string(o.Skin) + " colour " + std::to_string(o.Color) +
                      " is not in Tuning/ModelData.json");
  }
  return lines;
}

// The sound around a run (content/Tuning/RunSounds.json): every key required.
struct RunSoundsTuning {
  std::array<std::string, game::RunSounds::CUE_COUNT> Cues;
  std::string MusicBase, MusicDrive;
  game::RunSounds::Music Music;
  game::RunVibration::Pulse Wrong{1.f, 150}, Correct{0.35f, 40};
  std::vector<std::string> Problems;
};

RunSoundsTuning ParseRunSounds(const engine::ContentFile& file) {
  RunSoundsTuning s;
  const LayoutReader r{file};
  const engine::ContentNode j = file.Root().AsObject();
  if (!j.IsEmpty()) {
    if (const engine::ContentNode cues = j.Object("Cues"); !cues.IsEmpty())
      for (int32_t i = 0; i < game::RunSounds::CUE_COUNT; ++i)
        r.Name(cues, game::RunSounds::CueName(game::RunSounds::Cue(i)), s.Cues[size_t(i)]);
    r.Name(j, "MusicBase", s.MusicBase);
    r.Name(j, "MusicDrive", s.MusicDrive);
    r.Number(j, "MusicVolume", s.Music.Volume, 0.f, 1.f);
    r.Number(j, "DriveFullRise", s.Music.DriveFullRise, 0.01f, 10.f);
    r.Number(j, "DuckVolume", s.Music.DuckVolume, 0.f, 1.f);
    r.Number(j, "DuckSeconds", s.Music.DuckSeconds, 0.f, 30.f);
    r.Number(j, "FadeSeconds", s.Music.FadeSeconds, 0.f, 10.f);
    for (auto [key, pulse] : {std::pair{"VibrateWrong", &s.Wrong}, std::pair{"VibrateCorrect", &s.Correct}})
      if (const engine::ContentNode v = j.Object(key); !v.IsEmpty()) {
        r.Number(v, "Strength", pulse->Strength, 0.f, 1.f);
        r.Integer(v, "Milliseconds", pulse->Milliseconds, 0, 2000);
      }
  }
  for (const auto& p : file.Problems()) s.Problems.push_back(p.what());
  return s;
}

// The sound clips sounds.json describes, by resource name ("Sounds/<Name>").
std::set<std::string> DescribedSounds(const std::string& contentDir, std::ostream& out, bool& ok) {
  const auto file = engine::ContentFile::FromFolder(contentDir, "Sounds/sounds.json", engine::ContentMode::CollectAll);
  std::set<std::string> names;
  for (const engine::ContentNode& sound : file.Root().AsObject().List("Sounds", 10000))
    names.insert("Sounds/" + sound.AsObject().Text("Name", 256));
  for (const auto& p : file.Problems()) out << p.what() << "\n";
  if (!file.Problems().empty()) ok = false;
  return names;
}

struct RunUiState {
  RunUiLayout Layout;
  RunSoundsTuning Sounds;
  std::map<std::string, std::shared_ptr<engine::Picture>> Pictures;
};
RunUiState& State() {
  static RunUiState s;
  return s;
}

std::shared_ptr<engine::Picture> Picture(const std::string& name) {
  auto it = State().Pictures.find(name);
  return it == State().Pictures.end() ? nullptr : it->second;
}

class Builder {
 public:
  Builder(engine::Scene& scene, const RunUiLayout& layout, engine::Assets& assets)
      : m_Scene(scene), m_Layout(layout), m_Assets(assets) {}

  engine::SceneObject& Object(const std::string& name, engine::SceneObject& parent, const RectLayout& r) {
    return CreateUiObject(m_Scene, name, parent, r);
  }
  engine::SceneObject& Rect(const std::string& name, engine::SceneObject& parent) {
    return Object(name, parent, m_Layout.Rect(name));
  }
  engine::SceneObject& Fill(const std::string& name, engine::SceneObject& parent) {
    RectLayout r;
    r.AnchorMin = {0.f, 0.f};
    r.AnchorMax = {1.f, 1.f};
    r.Size = {0.f, 0.f};
    return Object(name, parent, r);
  }
  engine::SceneObject& SafeArea(const std::string& name, engine::SceneObject& parent) {
    engine::SceneObject& safe = Fill(name, parent);
    safe.Add<game::PaddingSafeArea>();
    return safe;
  }
  engine::Image& Picture(engine::SceneObject& go, const char* picture) {
    auto& image = go.Add<engine::Image>();
    image.SetSprite(app::Picture(picture));
    image.SetPreserveAspect(true);
    return image;
  }
  engine::Image& Panel(engine::SceneObject& go, glm::vec4 color) {
    auto& image = go.Add<engine::Image>();
    image.SetColor(color);
    image.SetCornerRadius(m_Layout.CornerRadius);
    image.SetShadowSize(m_Layout.CornerRadius * 0.6f);
    return image;
  }
  game::ButtonController& Button(engine::SceneObject& go, const char* picture) {
    Picture(go, picture);
    return go.Add<game::ButtonController>();
  }
  template <class T>
  T* Asset(const char* name) {
    return m_Assets.Find<T>(name);
  }

  engine::Image& Round(engine::SceneObject& go, glm::vec4 color, float radius, float shadow = 0.f) {
    auto& image = go.Add<engine::Image>();
    image.SetColor(color);
    image.SetCornerRadius(radius);
    image.SetShadowSize(shadow);
    image.SetHitTarget(false);
    return image;
  }

  void BuildProgressBar(engine::SceneObject& canvas) {
    engine::SceneObject& safe = SafeArea("StageProgress", canvas);
    auto& tally = safe.Add<game::RunTally>();
    m_Tally = &tally;
    tally.SetGameProgressData(Asset<game::GameProgressData>(game::GameProgressData::ASSET_NAME));
    tally.SetPlayerEvents(Asset<game::PlayerEvents>("PlayerEvents"));
    tally.SetSceneEvents(Asset<game::SceneEvents>("SceneEvents"));
    engine::SceneObject& bar = Rect("ProgressBar", safe);
    const float barRadius = m_Layout.Rect("ProgressBar").Size.y * 0.5f;
    Round(bar, m_Layout.Color("BarTrack"), barRadius);
    RectLayout fillRect;
    fillRect.AnchorMin = {0.f, 0.f};
    fillRect.AnchorMax = {0.f, 1.f};
    fillRect.Size = {0.f, 0.f};
    engine::SceneObject& fill = Object("ProgressFill", bar, fillRect);
    Round(fill, m_Layout.Color("BarFill"), barRadius);
    auto& progress = safe.Add<game::StageProgressBar>();
    // The runner under the gate marks: at a gate it rims that gate's mark.
    engine::SceneObject& runner = Rect("RunnerMark", bar);
    Round(runner, m_Layout.Color("RunnerMark"), m_Layout.Rect("RunnerMark").Size.x * 0.5f, 4.f);
    const RectLayout mark = m_Layout.Rect("GateMark");
    for (int32_t i = 0; i < m_Layout.GateMarks; ++i) {
      engine::SceneObject& go = Object("GateMark" + std::to_string(i + 1), bar, mark);
      progress.AddGateMark(&Round(go, m_Layout.Color("GateOpen"), mark.Size.x * 0.5f, 3.f));
    }
    Picture(Rect("GoalMark", bar), "Graphics/ui_goal_mark").SetHitTarget(false);
    progress.SetRunTally(&tally);
    progress.SetUIEvents(Asset<game::UIEvents>("UIEvents"));
    progress.SetStageEvents(Asset<game::StageEvents>("StageEvents"));
    progress.SetBar(&bar);
    progress.SetFill(fill.Find<engine::UiTransform>());
    progress.SetRunnerMark(runner.Find<engine::UiTransform>());
    progress.SetColors(m_Layout.Color("GateOpen"), m_Layout.Color("GateRight"), m_Layout.Color("GateWrong"));
  }

  void BuildResult(engine::SceneObject& canvas) {
    engine::SceneObject& safe = SafeArea("StageResult", canvas);
    engine::SceneObject& panel = Rect("ResultPanel", safe);
    Round(panel, m_Layout.Color("ResultPanel"), m_Layout.CornerRadius, m_Layout.CornerRadius * 0.6f);
    auto& result = safe.Add<game::ClearResult>();
    for (size_t i = 0; i < game::StageRecords::MAX_STARS; ++i) {
      const std::string name = "ResultStar" + std::to_string(i + 1);
      engine::SceneObject& star = Rect(name, panel);
      Picture(star, "Graphics/ui_star_off").SetHitTarget(false);
      engine::SceneObject& lit = Fill(name + "Lit", star);
      Picture(lit, "Graphics/ui_star_on").SetHitTarget(false);
      result.SetStar(i, &lit);
    }
    auto label = [&](const char* name) -> engine::Text& {
      auto& text = Rect(name, panel).Add<engine::Text>();
      text.SetFontSize(m_Layout.FontSize("Result"));
      text.SetColor(m_Layout.Color("ResultText"));
      text.SetHitTarget(false);
      return text;
    };
    result.SetGatesText(&label("ResultGates"));
    result.SetDiamondsText(&label("ResultDiamonds"));
    engine::SceneObject& best = Rect("NewBest", panel);
    Picture(best, "Graphics/ui_new_best").SetHitTarget(false);
    result.SetNewBest(&best);
    result.SetPanel(&panel);
    result.SetRunTally(m_Tally);
    result.SetStageRecords(Asset<game::StageRecords>(game::StageRecords::ASSET_NAME));
    result.SetStageEvents(Asset<game::StageEvents>("StageEvents"));
    result.SetLabels(Word("result_gates"), Word("result_diamonds"));
  }

  void BuildSounds(engine::SceneObject& canvas) {
    const RunSoundsTuning& tuning = State().Sounds;
    engine::SceneObject& go = m_Scene.CreateObject("RunSounds", &canvas);
    auto& emitter = go.Add<engine::SoundEmitter>();
    auto* settings = Asset<game::GameSettings>(game::GameSettings::ASSET_NAME);
    auto& sounds = go.Add<game::RunSounds>();
    sounds.SetGameSettings(settings);
    sounds.SetPlayerEvents(Asset<game::PlayerEvents>("PlayerEvents"));
    sounds.SetStageEvents(Asset<game::StageEvents>("StageEvents"));
    sounds.SetEmitter(&emitter);
    for (int32_t i = 0; i < game::RunSounds::CUE_COUNT; ++i)
      if (!tuning.Cues[size_t(i)].empty())
        sounds.SetClip(game::RunSounds::Cue(i), game::SoundClips::Get(tuning.Cues[size_t(i)]));
    game::RunSounds::Music music = tuning.Music;
    if (!tuning.MusicBase.empty()) music.Base = game::SoundClips::Get(tuning.MusicBase);
    if (!tuning.MusicDrive.empty()) music.Drive = game::SoundClips::Get(tuning.MusicDrive);
    sounds.SetMusic(music);
    auto& vibration = go.Add<game::RunVibration>();
    vibration.SetGameSettings(settings);
    vibration.SetPlayerEvents(Asset<game::PlayerEvents>("PlayerEvents"));
    vibration.SetPulses(tuning.Wrong, tuning.Correct);
  }

  void BuildHint(engine::SceneObject& canvas) {
    engine::SceneObject& safe = SafeArea("SteerHint", canvas);
    engine::SceneObject& hint = Rect("Hint", safe);
    engine::SceneObject& hand = Rect("HintHand", hint);
    Picture(hand, "Graphics/ui_hand").SetHitTarget(false);
    Picture(Rect("HintText", hint), "Graphics/ui_drag_hint").SetHitTarget(false);
    auto& steer = safe.Add<game::SteerHint>();
    steer.SetPlayerEvents(Asset<game::PlayerEvents>("PlayerEvents"));
    steer.SetStageEvents(Asset<game::StageEvents>("StageEvents"));
    steer.SetUIEvents(Asset<game::UIEvents>("UIEvents"));
    steer.SetHint(&hint);
    steer.SetHand(hand.Find<engine::UiTransform>());
    steer.SetSweep(m_Layout.HintReach, m_Layout.HintSeconds);
  }

  void BuildWardrobe(engine::SceneObject& canvas) {
    // A backdrop over the whole screen (the notch's strips too) under the panel.
    engine::SceneObject& backdrop = Fill("WardrobeBackdrop", canvas);
    backdrop.Add<engine::Image>().SetColor(m_Layout.Color("WardrobePanel"));
    engine::SceneObject& safe = SafeArea("WardrobeMenu", canvas);
    auto& open = Button(Rect("WardrobeButton", safe), "Graphics/ui_wardrobe");
    engine::SceneObject& panel = Fill("WardrobePanel", safe);
    panel.Add<engine::Image>().SetColor(glm::vec4(0.f));  // catches every touch behind it
    Picture(Rect("WardrobeTitle", panel), "Graphics/ui_wardrobe_title").SetHitTarget(false);
    auto& wardrobe = safe.Add<game::Wardrobe>();
    const auto& outfits = m_Layout.Outfits;
    const int32_t columns = std::max(1, m_Layout.Columns);
    const float rowWidth = float(columns) * m_Layout.CardWidth + float(columns - 1) * m_Layout.CardGap;
    for (size_t i = 0; i < outfits.size(); ++i) {
      const int32_t col = int32_t(i) % columns, row = int32_t(i) / columns;
      RectLayout r;
      r.AnchorMin = r.AnchorMax = {0.5f, 1.f};
      r.Pivot = {0.f, 1.f};
      r.Size = {m_Layout.CardWidth, m_Layout.CardHeight};
      r.Position = {-rowWidth * 0.5f + float(col) * (m_Layout.CardWidth + m_Layout.CardGap),
                    m_Layout.GridTop - float(row) * (m_Layout.CardHeight + m_Layout.CardGap)};
      const std::string name = "Outfit" + std::to_string(i + 1);
      engine::SceneObject& card = Object(name, panel, r);
      auto& back = card.Add<engine::Image>();
      back.SetColor(m_Layout.Color("OutfitCard"));
      back.SetCornerRadius(m_Layout.CornerRadius);
      back.SetShadowSize(m_Layout.CornerRadius * 0.5f);
      auto& button = card.Add<game::ButtonController>();
      auto& label = Fill("Name", card).Add<engine::Text>();
      label.SetText(Word(outfits[i].Word));
      label.SetFontSize(m_Layout.FontSize("Outfit"));
      label.SetColor(m_Layout.Color("OutfitText"));
      label.SetWordWrap(true);
      label.SetHitTarget(false);
      engine::SceneObject& worn = Rect("OutfitWorn", card);
      worn.SetName(name + "Worn");
      Picture(worn, "Graphics/ui_worn").SetHitTarget(false);
      engine::SceneObject& lock = Fill(name + "Lock", card);
      Round(lock, m_Layout.Color("OutfitLock"), m_Layout.CornerRadius);
      auto& need = Fill("Needs", lock).Add<engine::Text>();
      need.SetText(
          game::InterfaceWords::Fill(Word("outfit_locked"), {{"diamonds", std::to_string(outfits[i].Diamonds)}}));
      need.SetFontSize(m_Layout.FontSize("Outfit"));
      need.SetColor(m_Layout.Color("OutfitText"));
      need.SetHitTarget(false);
      wardrobe.AddCard(&button, &lock, &worn);
    }
    wardrobe.SetCloseButton(&Button(Rect("WardrobeClose", panel), "Graphics/ui_close"));
    wardrobe.SetOpenButton(&open);
    wardrobe.SetPanel(&panel);
    wardrobe.SetBackdrop(&backdrop);
    wardrobe.SetOutfits(outfits);
    wardrobe.SetGameProgressData(Asset<game::GameProgressData>(game::GameProgressData::ASSET_NAME));
    wardrobe.SetGameSettings(Asset<game::GameSettings>(game::GameSettings::ASSET_NAME));
    wardrobe.SetModelData(Asset<game::ModelData>(game::ModelData::ASSET_NAME));
    wardrobe.SetSceneEvents(Asset<game::SceneEvents>("SceneEvents"));
    wardrobe.SetUIEvents(Asset<game::UIEvents>("UIEvents"));
  }

  void BuildPause(engine::SceneObject& canvas) {
    engine::SceneObject& safe = SafeArea("PauseMenu", canvas);
    auto& pauseButton = Button(Rect("PauseButton", safe), "Graphics/ui_pause");

    engine::SceneObject& overlay = Fill("PauseOverlay", canvas);
    auto& dim = overlay.Add<engine::Image>();  // catches every touch behind the menu
    dim.SetColor(m_Layout.Color("Overlay"));
    // The buttons in a safe area of their own that stays on, so it is fitted to
    // the screen from the first frame, however long the overlay stays hidden.
    engine::SceneObject& safeItems = SafeArea("PauseOverlaySafeArea", canvas);
    engine::SceneObject& inner = Fill("PauseItems", safeItems);
    Picture(Rect("PausedTitle", inner), "Graphics/ui_paused").SetHitTarget(false);
    auto& resume = Button(Rect("ResumeButton", inner), "Graphics/ui_resume");
    auto& restart = Button(Rect("RestartButton", inner), "Graphics/ui_restart");
    auto& settings = Button(Rect("SettingsButton", inner), "Graphics/ui_settings");
    engine::SceneObject& panel = BuildSettings(inner);

    auto& menu = safe.Add<game::PauseMenu>();
    menu.SetUIEvents(Asset<game::UIEvents>("UIEvents"));
    menu.SetStageEvents(Asset<game::StageEvents>("StageEvents"));
    menu.SetPauseButton(&pauseButton);
    menu.SetOverlay(&overlay);
    menu.SetOverlayItems(&inner);
    menu.SetResumeButton(&resume);
    menu.SetRestartButton(&restart);
    menu.SetSettingsButton(&settings);
    menu.SetSettingsPanel(&panel);
  }

  engine::SceneObject& BuildSettings(engine::SceneObject& parent) {
    engine::SceneObject& panel = Rect("SettingsPanel", parent);
    Panel(panel, m_Layout.Color("SettingsPanel"));
    Picture(Rect("SettingsTitle", panel), "Graphics/ui_settings_title").SetHitTarget(false);
    auto& menu = panel.Add<game::SettingsMenu>();
    menu.SetGameSettings(Asset<game::GameSettings>(game::GameSettings::ASSET_NAME));
    menu.SetColors(m_Layout.Color("On"), m_Layout.Color("Off"));
    std::array<std::string, game::GameSettings::SENSITIVITY_STEPS> steering;
    for (size_t i = 0; i < steering.size(); ++i) steering[i] = Word(STEERING_WORDS[i]);
    menu.SetWords(Word("setting_on"), Word("setting_off"), steering);
    struct RowSpec {
      const char* Name;
      const char* Picture;
      game::SettingsMenu::Choice Choice;
    };
    const RowSpec rows[] = {
        {"SoundSetting", "Graphics/ui_setting_sound", game::SettingsMenu::Choice::Sound},
        {"MusicSetting", "Graphics/ui_setting_music", game::SettingsMenu::Choice::Music},
        {"VibrationSetting", "Graphics/ui_setting_vibration", game::SettingsMenu::Choice::Vibration},
        {"SteeringSetting", "Graphics/ui_setting_steering", game::SettingsMenu::Choice::Sensitivity},
    };
    const float width = m_Layout.LabelWidth + m_Layout.RowGap + m_Layout.ValueWidth;
    for (size_t i = 0; i < std::size(rows); ++i) {
      RectLayout r;
      r.AnchorMin = r.AnchorMax = {0.5f, 1.f};
      r.Pivot = {0.5f, 1.f};
      r.Size = {width, m_Layout.RowHeight};
      r.Position = {0.f, m_Layout.RowTop - float(i) * (m_Layout.RowHeight + m_Layout.RowGap)};
      engine::SceneObject& row = Object(rows[i].Name, panel, r);
      RectLayout label;
      label.AnchorMin = {0.f, 0.f};
      label.AnchorMax = {0.f, 1.f};
      label.Pivot = {0.f, 0.5f};
      label.Size = {m_Layout.LabelWidth, 0.f};
      Picture(Object("Label", row, label), rows[i].Picture).SetHitTarget(false);
      RectLayout value = label;
      value.AnchorMin = {1.f, 0.f};
      value.AnchorMax = {1.f, 1.f};
      value.Pivot = {1.f, 0.5f};
      value.Size = {m_Layout.ValueWidth, 0.f};
      engine::SceneObject& toggle = Object(std::string(rows[i].Name) + "Toggle", row, value);
      auto& back = Panel(toggle, m_Layout.Color("On"));
      auto& button = toggle.Add<game::ButtonController>();
      engine::SceneObject& textObject = Fill("Value", toggle);
      auto& text = textObject.Add<engine::Text>();
      text.SetFontSize(m_Layout.FontSize("Value"));
      text.SetColor(m_Layout.Color("ValueText"));
      text.SetHitTarget(false);
      menu.SetRow(rows[i].Choice, &button, &text, &back);
    }
    menu.SetBackButton(&Button(Rect("BackButton", panel), "Graphics/ui_back"));
    return panel;
  }

 private:
  engine::Scene& m_Scene;
  const RunUiLayout& m_Layout;
  engine::Assets& m_Assets;
  game::RunTally* m_Tally = nullptr;
};

}  // namespace

void RegisterRunUiContent(engine::Engine& e) {
  RunUiState& state = State();
  state = RunUiState{};
  state.Layout =
      ParseRunUiLayout(engine::ContentFile::FromResource(RUN_UI_LAYOUT_TABLE, engine::ContentMode::CollectAll));
  for (const std::string& p : state.Layout.Problems) engine::Log::Error(p);
  for (const std::string& line : MissingWords(state.Layout, &game::InterfaceWords::HasEnglish))
    engine::Log::Error(line);
  state.Sounds = ParseRunSounds(engine::ContentFile::FromResource(RUN_SOUNDS_TABLE, engine::ContentMode::CollectAll));
  for (const std::string& p : state.Sounds.Problems) engine::Log::Error(p);
  // Read now, so the first shatter or the music does not read a file in its frame.
  for (const std::string& cue : state.Sounds.Cues)
    if (!cue.empty()) game::SoundClips::Get(cue);
  for (const std::string& music : {state.Sounds.MusicBase, state.Sounds.MusicDrive})
    if (!music.empty()) game::SoundClips::Get(music);
  game::Wardrobe::Wear = [](const game::Outfit& outfit) {
    engine::Engine* engine = engine::Engine::Current();
    game::Player* player = game::Player::Instance();
    const auto* models = engine ? engine->SharedAssets().Find<game::ModelData>(game::ModelData::ASSET_NAME) : nullptr;
    if (!player || !models || outfit.Skin >= int32_t(models->CharacterModels().size())) return;
    const game::CharacterModel& skin = models->CharacterModels()[size_t(outfit.Skin)];
    if (const engine::ObjectTemplate* model = skin.Model().Get())
      player->ChangeSkin(*model, game::CharacterSkins::Avatar(skin.Avatar()), skin.DeleteItems());
    if (outfit.Color < int32_t(skin.Materials().size()))
      if (auto material = game::CharacterSkins::MaterialNamed(skin.Materials()[size_t(outfit.Color)]))
        player->ChangeColor(material);
  };
  game::RunSounds::SpeedRateSource = [] {
    const game::Player* player = game::Player::Instance();
    return player ? player->AccelerationRate() : 1.f;
  };
  for (const char* name : PICTURES) {
    auto picture = engine::Resources::ReadPicture(name);
    if (!picture) engine::Log::Warning(std::string("Interface picture \"") + name + "\" is missing");
    state.Pictures[name] = std::move(picture);
  }
  // The run's tally reads the stage from the running scene.
  game::RunTally::RunnerZSource = [] {
    const game::Player* player = game::Player::Instance();
    return player && player->Transform() ? player->Transform()->Position().z : 0.f;
  };
  game::RunTally::TrackSource = [] {
    game::StageTrack track;
    track.StartZ = game::RunTally::RunnerZSource();
    if (const game::QuizGenerator* quiz = game::QuizGenerator::Instance())
      for (const game::Quiz* gate : quiz->Gates()) track.GateZ.push_back(gate->GetTransform().Position().z);
    std::sort(track.GateZ.begin(), track.GateZ.end());
    if (engine::Engine* engine = engine::Engine::Current())
      if (const game::Goal* goal = engine->Scenes().FindLive<game::Goal>())
        track.GoalZ = goal->GetTransform().Position().z;
    return track;
  };
  auto& assets = e.SharedAssets();
  auto* settings = assets.Find<game::GameSettings>(game::GameSettings::ASSET_NAME);
  if (!settings) settings = &assets.Add<game::GameSettings>(game::GameSettings::ASSET_NAME);
  settings->SetSensitivityScales(state.Layout.SensitivityScales);
  settings->Load();
  auto* records = assets.Find<game::StageRecords>(game::StageRecords::ASSET_NAME);
  if (!records) records = &assets.Add<game::StageRecords>(game::StageRecords::ASSET_NAME);
  records->Load();
}

void WearChosenOutfit(engine::Engine& e) {
  const auto& outfits = State().Layout.Outfits;
  auto* settings = e.SharedAssets().Find<game::GameSettings>(game::GameSettings::ASSET_NAME);
  auto* models = e.SharedAssets().Find<game::ModelData>(game::ModelData::ASSET_NAME);
  if (!settings || !models || outfits.empty()) return;
  std::vector<size_t> colours;
  for (const game::CharacterModel& m : models->CharacterModels()) colours.push_back(m.Materials().size());
  for (const std::string& line : OutfitsNotInModels(State().Layout, colours)) engine::Log::Error(line);
  const size_t chosen = size_t(settings->Skin()) < outfits.size() ? size_t(settings->Skin()) : 0;
  game::Wardrobe::Choose(*models, outfits[chosen]);
}

void BuildRunUiOver(engine::Scene& scene, engine::SceneObject& canvas, engine::Assets& assets) {
  Builder builder(scene, State().Layout, assets);
  builder.BuildProgressBar(canvas);
  builder.BuildResult(canvas);
  builder.BuildHint(canvas);
  builder.BuildWardrobe(canvas);
  builder.BuildPause(canvas);
  builder.BuildSounds(canvas);
}

bool CheckRunUiContent(const std::string& contentDir, std::ostream& out) {
  const RunUiLayout layout = ParseRunUiLayout(engine::ContentFile::FromFolder(
      contentDir, std::string(RUN_UI_LAYOUT_TABLE) + ".json", engine::ContentMode::CollectAll));
  for (const std::string& p : layout.Problems) out << p << "\n";
  bool ok = layout.Problems.empty();
  ok = CheckPicturesListed(contentDir, PICTURES, out) && ok;
  // Every outfit is a skin of ModelData in one of that skin's colours.
  const auto models =
      engine::ContentFile::FromFolder(contentDir, "Tuning/ModelData.json", engine::ContentMode::CollectAll);
  std::vector<size_t> colours;
  for (const engine::ContentNode& m : models.Root().AsObject().List("m_CharacterModels", 1000))
    colours.push_back(m.AsObject().List("m_Materials", 1000).size());
  for (const auto& p : models.Problems()) out << p.what() << "\n";
  if (models.Problems().empty())
    for (const std::string& line : OutfitsNotInModels(layout, colours)) {
      out << line << "\n";
      ok = false;
    }
  else
    ok = false;
  // The sound tuning, and every clip it names described in sounds.json.
  const RunSoundsTuning sounds = ParseRunSounds(engine::ContentFile::FromFolder(
      contentDir, std::string(RUN_SOUNDS_TABLE) + ".json", engine::ContentMode::CollectAll));
  for (const std::string& p : sounds.Problems) out << p << "\n";
  ok = sounds.Problems.empty() && ok;
  const std::set<std::string> described = DescribedSounds(contentDir, out, ok);
  std::vector<std::string> named(sounds.Cues.begin(), sounds.Cues.end());
  named.push_back(sounds.MusicBase);
  named.push_back(sounds.MusicDrive);
  for (const std::string& clip : named)
    if (!clip.empty() && !described.count(clip)) {
      out << RUN_SOUNDS_TABLE << ".json: -: the sound \"" << clip << "\" is not described in Sounds/sounds.json\n";
      ok = false;
    }
  // Every word it shows is in the English table.
  std::map<std::string, std::string> english;
  if (const auto words =
          engine::FileText::Read(contentDir + "/Strings/" + game::InterfaceWords::FALLBACK_LANGUAGE + ".json");
      words.Text) {
    std::vector<game::InterfaceWords::Problem> ignored;  // the words' own check reports them
    english = game::InterfaceWords::ParseTable(*words.Text, ignored);
  }
  for (const std::string& line :
       MissingWords(layout, [&](const std::string& key) { return english.count(key) != 0; })) {
    out << line << "\n";
    ok = false;
  }
  return ok;
}

}  // namespace app
