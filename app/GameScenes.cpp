#include "app/GameScenes.h"

#include <exception>
#include <functional>
#include "game/ui/QuestionPackChoice.h"

#include "app/scenes/PlayerContent.h"
#include "app/scenes/RunUiContent.h"
#include "app/scenes/StageContent.h"
#include "app/scenes/UiContent.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/data/InterfaceWords.h"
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
#include "game/ui/LoadErrorPanel.h"

namespace app {
namespace {
bool& ContentPlayableFlag() {
  static bool playable = true;
  return playable;
}
bool g_ContentFailed = false;
}  // namespace

void RegisterGameScenes(engine::Engine& e) {
  // From here on, content errors are kept for the on-screen error panel.
  game::ContentErrorLog::Install();
  game::ContentErrorLog::Clear();  // a new launch: what an earlier one logged is gone
  auto& assets = e.SharedAssets();
  assets.Add<game::PlayerEvents>("PlayerEvents");
  assets.Add<game::SceneEvents>("SceneEvents");
  assets.Add<game::StageEvents>("StageEvents");
  assets.Add<game::UIEvents>("UIEvents");
  // A content file the game cannot play is an error on the screen (the load
  // error panel, from the log), never a crash: the parts after it are left
  // out, the game scene then holds the interface alone and the game stays
  // responsive to quit.
  bool playable = true;
  auto part = [&](const std::function<void()>& registerPart) {
    if (!playable) return;
    try {
      registerPart();
    } catch (const std::exception& ex) {
      engine::Log::Error(ex.what());
      playable = false;
    }
  };
  // The runner's skin templates first: the tuning tables name them.
  part([&] { RegisterPlayerContent(e); });
  part([&] { RegisterStageContent(e); });
  // The interface collects its own problems (each an error line) and stands
  // in for what is missing, so that the panel can show them; the stage is
  // not played on a broken interface or picture catalogue either.
  const size_t errorsBefore = game::ContentErrorLog::Lines().size();
  // The words of the content in use, in the language chosen (a test or an
  // author's --content may have changed the content since it was chosen).
  game::InterfaceWords::Choose(game::InterfaceWords::Language());
  for (const std::string& line : game::InterfaceWords::ProblemLines()) engine::Log::Error(line);
  RegisterUiContent(e);
  RegisterRunUiContent(e);
  if (game::ContentErrorLog::Lines().size() != errorsBefore) playable = false;
  // Tuning last: it names templates that the parts above register.
  part([&] { game::TuningLoader::LoadAll(assets); });
  if (playable) {
    const size_t errors = game::ContentErrorLog::Lines().size();
    WearChosenOutfit(e);
    if (game::ContentErrorLog::Lines().size() != errors) playable = false;
  }
  ContentPlayableFlag() = playable;
  // Last: the interface holds references to the assets registered above.
  RegisterUiCanvasTemplate(e);

  e.Scenes().Register(game::InitializeLoader::InitializeSceneName, [](engine::Scene& s) {
    // PauseManager first: UpdateManager takes it when it starts.
    engine::SceneObject& managers = s.CreateObject("Managers");
    managers.Add<game::PauseManager>().SetIsDontDestory(true);
    managers.Add<game::UpdateManager>().SetIsDontDestory(true);
    managers.Add<game::CoroutineManager>().SetIsDontDestory(true);
    managers.Add<game::ApplicationManager>().SetIsDontDestory(true);
    if (ContentPlayable()) {
      BuildStageManagers(s);
      BuildPlayerManagers(s);
    }
    BuildUiManagers(s);
  });
  e.Scenes().Register(GAME_SCENE_NAME, [](engine::Scene& s) {
    if (ContentPlayable()) {
      BuildStageInGameScene(s);
      BuildPlayerInGameScene(s);
    }
    BuildUiInGameScene(s);
  });
}

bool ContentPlayable() { return ContentPlayableFlag(); }

namespace {

// Stops a run without a window once its stage cannot load: at once when a
// content file it needs is broken, or when the load error panel has shown a
// line for PANEL_FRAMES frames in a row (a data table the stage waits for;
// a line the load then closes the panel on, such as an unreadable save file,
// does not stop it). Nobody is there to read the panel.
class StopOnContentError final : public engine::EngineSystem {
 public:
  static constexpr int32_t PANEL_FRAMES = 90;
  explicit StopOnContentError(engine::Engine& e) : m_Engine(e) {}
  void AfterLatePass() override {
    if (g_ContentFailed) return;
    const game::LoadErrorPanel* panel = m_Engine.Scenes().FindLive<game::LoadErrorPanel>();
    m_ShownFrames = panel && !panel->ShownLines().empty() ? m_ShownFrames + 1 : 0;
    if (ContentPlayable() && m_ShownFrames < PANEL_FRAMES) return;
    g_ContentFailed = true;
    m_Engine.RequestStop();
  }

 private:
  engine::Engine& m_Engine;
  int32_t m_ShownFrames = 0;
};

}  // namespace

void StopRunOnContentError(engine::Engine& e) {
  g_ContentFailed = false;
  e.AddSystem<StopOnContentError>(e);
}

bool RunStoppedOnContentError() { return g_ContentFailed; }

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
