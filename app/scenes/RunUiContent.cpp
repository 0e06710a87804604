#include "app/scenes/RunUiContent.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ContentReader.h"
#include "engine/resources/HtmlColor.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTransform.h"
#include "game/data/GameSettings.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"
#include "game/player/Player.h"
#include "game/stage/Goal.h"
#include "game/stage/Quiz.h"
#include "game/stage/QuizGenerator.h"
#include "game/ui/ButtonController.h"
#include "game/ui/PaddingSafeArea.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/RunTally.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/StageProgressBar.h"

namespace app {
namespace {

const char* const PICTURES[] = {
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
};
const char* const RECTS[] = {"PauseButton",    "PausedTitle",   "ResumeButton",  "RestartButton",
                             "SettingsButton", "SettingsPanel", "SettingsTitle", "BackButton",
                             "ProgressBar",    "GateMark",      "RunnerMark",    "GoalMark"};
const char* const COLORS[] = {"Overlay", "SettingsPanel", "On",        "Off",       "ValueText", "BarTrack",
                              "BarFill", "GateOpen",      "GateRight", "GateWrong", "RunnerMark"};
const char* const FONT_SIZES[] = {"Value"};

struct RectLayout {
  glm::vec2 AnchorMin{0.5f}, AnchorMax{0.5f}, Size{100.f}, Position{0.f}, Pivot{0.5f};
};

// The authored layout; every key is required, and a problem is described in
// Problems (the value keeps a neutral fallback).
struct RunUiLayout {
  std::map<std::string, RectLayout> Rects;
  std::map<std::string, glm::vec4> Colors;
  std::map<std::string, float> FontSizes;
  float RowTop = -130.f, RowHeight = 80.f, RowGap = 16.f, LabelWidth = 230.f, ValueWidth = 180.f;
  float CornerRadius = 18.f;
  int32_t GateMarks = 12;
  std::array<std::string, game::GameSettings::SENSITIVITY_STEPS> SensitivityNames{"GENTLE", "NORMAL", "QUICK"};
  std::array<float, game::GameSettings::SENSITIVITY_STEPS> SensitivityScales{0.6f, 1.f, 1.5f};
  std::vector<std::string> Problems;

  RectLayout Rect(const std::string& name) const {
    auto it = Rects.find(name);
    return it == Rects.end() ? RectLayout{} : it->second;
  }
  glm::vec4 Color(const std::string& name) const {
    auto it = Colors.find(name);
    return it == Colors.end() ? glm::vec4(1.f) : it->second;
  }
  float FontSize(const std::string& name) const {
    auto it = FontSizes.find(name);
    return it == FontSizes.end() ? 24.f : it->second;
  }
};

// The layout read through the content reader in its collect-all mode: a
// value at fault is a problem of the file and keeps its neutral fallback.
struct Reader {
  const engine::ContentFile& File;
  template <class T, class Read>
  bool Keep(T& out, Read read) const {
    const size_t before = File.Problems().size();
    T v = read();
    if (File.Problems().size() != before) return false;
    out = v;
    return true;
  }
  bool Number(const engine::ContentNode& j, const std::string& key, float& out, float min, float max) const {
    return Keep(out, [&] { return j.Number(key, min, max); });
  }
  bool Vec2(const engine::ContentNode& j, const std::string& key, glm::vec2& out) const {
    return Keep(out, [&] { return j.Vec2(key, -1e6f, 1e6f); });
  }
};

RunUiLayout ParseRunUiLayout(const engine::ContentFile& file) {
  RunUiLayout l;
  const Reader r{file};
  const engine::ContentNode j = file.Root().AsObject();
  if (!j.IsEmpty()) {
    const engine::ContentNode rects = j.Object("Rects");
    for (const char* name : RECTS) {
      const engine::ContentNode entry = rects.IsEmpty() ? rects : rects.Object(name);
      if (entry.IsEmpty()) continue;
      RectLayout rect;
      glm::vec4 a;
      if (r.Keep(a, [&] { return entry.Vec4("Anchor", -1e6f, 1e6f); })) {
        rect.AnchorMin = {a[0], a[1]};
        rect.AnchorMax = {a[2], a[3]};
      }
      if (entry.Has("Size")) r.Vec2(entry, "Size", rect.Size);
      if (entry.Has("Position")) r.Vec2(entry, "Position", rect.Position);
      if (entry.Has("Pivot")) r.Vec2(entry, "Pivot", rect.Pivot);
      l.Rects[name] = rect;
    }
    if (const engine::ContentNode rows = j.Object("SettingsRows"); !rows.IsEmpty()) {
      r.Number(rows, "Top", l.RowTop, -2000.f, 0.f);
      r.Number(rows, "Height", l.RowHeight, 1.f, 500.f);
      r.Number(rows, "Gap", l.RowGap, 0.f, 200.f);
      r.Number(rows, "LabelWidth", l.LabelWidth, 1.f, 2000.f);
      r.Number(rows, "ValueWidth", l.ValueWidth, 1.f, 2000.f);
    }
    r.Number(j, "CornerRadius", l.CornerRadius, 0.f, 100.f);
    r.Keep(l.GateMarks, [&] { return j.Integer("GateMarks", 1, 64); });
    if (const engine::ContentNode colors = j.Object("Colors"); !colors.IsEmpty())
      for (const char* name : COLORS) {
        glm::vec4 c;
        if (r.Keep(c, [&] { return colors.Color(name); })) l.Colors[name] = c;
      }
    if (const engine::ContentNode sizes = j.Object("FontSizes"); !sizes.IsEmpty())
      for (const char* name : FONT_SIZES) {
        float size = 24.f;
        if (r.Number(sizes, name, size, 4.f, 200.f)) l.FontSizes[name] = size;
      }
    const size_t steps = game::GameSettings::SENSITIVITY_STEPS;
    const std::vector<engine::ContentNode> names = j.List("SensitivityNames", steps, steps);
    for (size_t i = 0; i < names.size(); ++i) {
      std::string name;
      if (r.Keep(name, [&] { return names[i].AsText(64); })) {
        if (name.empty())
          names[i].Fail("", "expected a text");
        else
          l.SensitivityNames[i] = name;
      }
    }
    const std::vector<engine::ContentNode> scales = j.List("SensitivityScales", steps, steps);
    std::array<float, game::GameSettings::SENSITIVITY_STEPS> v{};
    bool read = scales.size() == steps;
    for (size_t i = 0; read && i < steps; ++i) read = r.Keep(v[i], [&] { return scales[i].AsNumber(0.1f, 4.f); });
    bool rising = read;
    for (size_t i = 1; rising && i < steps; ++i) rising = v[i] > v[i - 1];
    if (read && !rising) j.Fail("SensitivityScales", "expected rising factors from 0.1 to 4");
    if (rising) l.SensitivityScales = v;
  }
  for (const auto& p : file.Problems()) l.Problems.push_back(p.what());
  return l;
}

struct RunUiState {
  RunUiLayout Layout;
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
    engine::SceneObject& go = m_Scene.CreateObject(name, &parent);
    auto& rt = go.Add<engine::UiTransform>();
    rt.SetAnchorMin(r.AnchorMin);
    rt.SetAnchorMax(r.AnchorMax);
    rt.SetSizeOffset(r.Size);
    rt.SetPositionOffset(r.Position);
    rt.SetPivot(r.Pivot);
    return go;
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

  void BuildPause(engine::SceneObject& canvas) {
    engine::SceneObject& safe = SafeArea("PauseMenu", canvas);
    auto& pauseButton = Button(Rect("PauseButton", safe), "Graphics/ui_pause");

    engine::SceneObject& overlay = Fill("PauseOverlay", canvas);
    auto& dim = overlay.Add<engine::Image>();  // catches every touch behind the menu
    dim.SetColor(m_Layout.Color("Overlay"));
    engine::SceneObject& inner = SafeArea("PauseOverlaySafeArea", overlay);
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
    menu.SetSensitivityNames(m_Layout.SensitivityNames);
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
};

}  // namespace

void RegisterRunUiContent(engine::Engine& e) {
  RunUiState& state = State();
  state = RunUiState{};
  state.Layout =
      ParseRunUiLayout(engine::ContentFile::FromResource(RUN_UI_LAYOUT_TABLE, engine::ContentMode::CollectAll));
  for (const std::string& p : state.Layout.Problems) engine::Log::Error(p);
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
}

void BuildRunUiOver(engine::Scene& scene, engine::SceneObject& canvas, engine::Assets& assets) {
  Builder builder(scene, State().Layout, assets);
  builder.BuildProgressBar(canvas);
  builder.BuildPause(canvas);
}

bool CheckRunUiContent(const std::string& contentDir, std::ostream& out) {
  const RunUiLayout layout = ParseRunUiLayout(engine::ContentFile::FromFolder(
      contentDir, std::string(RUN_UI_LAYOUT_TABLE) + ".json", engine::ContentMode::CollectAll));
  for (const std::string& p : layout.Problems) out << p << "\n";
  // The pictures come from the picture catalogue (its own problems are the table check's).
  const auto manifest =
      engine::ContentFile::FromFolder(contentDir, "Graphics/pictures.json", engine::ContentMode::CollectAll);
  std::set<std::string> names;
  for (const engine::ContentNode& p : manifest.Root().AsObject().List("Pictures", 100000))
    names.insert("Graphics/" + p.AsObject().Text("Name"));
  bool picturesOk = manifest.Problems().empty();
  for (const char* name : PICTURES)
    if (picturesOk && !names.count(name)) {
      out << "Graphics/pictures.json: -: the interface picture \"" << name << "\" is not listed\n";
      picturesOk = false;
    }
  return layout.Problems.empty() && picturesOk;
}

}  // namespace app
