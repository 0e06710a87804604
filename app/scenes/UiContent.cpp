#include "app/scenes/UiContent.h"

#include "app/scenes/Authoring.h"
#include "app/scenes/RunUiContent.h"
#include "app/scenes/UiScreens.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/ContentReader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTransform.h"
#include "game/data/GameProgressData.h"
#include "game/data/ModelData.h"
#include "game/data/PlayerData.h"
#include "game/debug/DebugTargets.h"
#include "game/player/Cameras.h"
#include "game/player/CharacterSkins.h"
#include "game/player/Player.h"
#include "game/stage/StageManager.h"
#include "game/ui/ButtonManager.h"
#include "game/ui/GameUICanvas.h"
#include "game/ui/UIGenerator.h"

namespace app {
namespace {

bool g_DebugMenuShown = true;

// What RegisterUiContent read; the canvas template is built from it.
UiLayout& Layout() {
  static UiLayout layout;
  return layout;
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
  assets.FindOrAdd<game::GameProgressData>(game::GameProgressData::ASSET_NAME);
  assets.FindOrAdd<game::PlayerData>(game::PlayerData::ASSET_NAME);
  assets.FindOrAdd<game::ModelData>(game::ModelData::ASSET_NAME);

  Layout() = ParseUiLayout(engine::ContentFile::FromResource(UI_LAYOUT_TABLE, engine::ContentMode::CollectAll));
  for (const std::string& p : Layout().Problems) engine::Log::Error(p);
  ForgetInterfacePictures();
  ReadInterfacePictures(UI_PICTURES);
  WireDebugTargets();
}

void RegisterUiCanvasTemplate(engine::Engine& e) {
  auto& assets = e.SharedAssets();
  auto& tmpl = assets.Add<engine::ObjectTemplate>(UI_CANVAS_TEMPLATE_NAME, UI_CANVAS_TEMPLATE_NAME);
  engine::SceneObject& root = tmpl.Root();
  root.Add<engine::UiTransform>();
  const UiLayout& l = Layout();
  auto& canvas = root.Add<engine::Canvas>();
  canvas.SetDesignResolution(l.DesignResolution);
  canvas.SetHeightMatch(l.HeightMatch);
  canvas.SetDrawOrder(10);
  root.Add<game::GameUICanvas>();
  // Bottom to top: HUD, feedback, clear screen, start screen, loading, error,
  // the run's screens (pause on top of them), debug.
  UiBuilder b(*root.GetScene(), l, assets);
  BuildHud(b, l, root);
  BuildFeedback(b, l, root);
  BuildQuestionBanner(b, root);
  BuildClear(b, root);
  BuildStart(b, l, root);
  BuildLoading(b, l, root);
  BuildRunUiOver(*root.GetScene(), root, assets);
  if (g_DebugMenuShown) BuildDebug(b, l, root);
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
  const bool picturesOk = CheckPicturesListed(contentDir, UI_PICTURES, out);
  return layout.Problems.empty() && picturesOk;
}

}  // namespace app
