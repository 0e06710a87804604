#include "app/scenes/StageContent.h"

namespace app {

void RegisterStageContent(engine::Engine&) {}
void BuildStageManagers(engine::Scene&) {}
void BuildStageInGameScene(engine::Scene&) {}
bool CheckStageContent(const std::string&, std::ostream&) { return true; }

}  // namespace app
