#include "app/GameScenes.h"

#include "game/ui/QuestionPackChoice.h"

#include "app/scenes/PlayerContent.h"
#include "app/scenes/RunUiContent.h"
#include "app/scenes/StageContent.h"
#include "app/scenes/UiContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/data/TuningLoader.h"
#include "game/frame/ApplicationManager.h"
#include "game/frame/CoroutineManager.h"
#include "game/frame/InitializeLoader.h"
#include "game/frame/PauseManager.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"
#include "game/frame/UpdateManager.h"
#include "game/ui/ContentErrorLog.h"

namespace app {

void RegisterGameScenes(engine::Engine& e) {
  // From here on, content errors are kept for the on-screen error panel.
  game::ContentErrorLog::Install();
  auto& assets = e.SharedAssets();
  assets.Add<game::PlayerEvents>("PlayerEvents");
  assets.Add<game::SceneEvents>("SceneEvents");
  assets.Add<game::StageEvents>("StageEvents");
  assets.Add<game::UIEvents>("UIEvents");
  // The runner's skin templates first: the tuning tables name them.
  RegisterPlayerContent(e);
  RegisterStageContent(e);
  RegisterUiContent(e);
  RegisterRunUiContent(e);
  // Tuning last: it names templates that the parts above register.
  game::TuningLoader::LoadAll(assets);
  WearChosenOutfit(e);

  e.Scenes().Register(game::InitializeLoader::InitializeSceneName, [](engine::Scene& s) {
    // PauseManager first: UpdateManager takes it when it starts.
    engine::SceneObject& managers = s.CreateObject("Managers");
    managers.Add<game::PauseManager>().SetIsDontDestory(true);
    managers.Add<game::UpdateManager>().SetIsDontDestory(true);
    managers.Add<game::CoroutineManager>().SetIsDontDestory(true);
    managers.Add<game::ApplicationManager>().SetIsDontDestory(true);
    BuildStageManagers(s);
    BuildPlayerManagers(s);
    BuildUiManagers(s);
  });
  e.Scenes().Register(GAME_SCENE_NAME, [](engine::Scene& s) {
    BuildStageInGameScene(s);
    BuildPlayerInGameScene(s);
    BuildUiInGameScene(s);
  });
}

bool CheckGameContent(const std::string& contentDir, std::ostream& out) {
  bool ok = CheckStageContent(contentDir, out);
  ok = CheckPlayerContent(contentDir, out) && ok;
  ok = CheckUiContent(contentDir, out) && ok;
  ok = CheckRunUiContent(contentDir, out) && ok;
  return ok;
}

void BootGame(engine::Engine& e) {
  game::QuestionPackChoice::ApplyRemembered();  // the pack chosen on the start screen last time
  e.Scenes().RequestLoad(GAME_SCENE_NAME, engine::LoadMode::Single);
  game::InitializeLoader::Initialize();
  e.Scenes().ProcessPendingLoads();
}

}  // namespace app
