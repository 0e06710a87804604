#include "app/scenes/StageContent.h"

#include "game/walls/BreakableSurface.h"

namespace app {

void RegisterStageContent(engine::Engine&) {}
void BuildStageManagers(engine::Scene&) {}
void BuildStageInGameScene(engine::Scene&) {}
bool CheckStageContent(const std::string& contentDir, std::ostream& out) {
  bool ok = true;
  ok = game::CheckBreakableWallTuning(contentDir, out) && ok;
  return ok;
}

}  // namespace app
