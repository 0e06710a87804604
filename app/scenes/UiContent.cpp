#include "app/scenes/UiContent.h"

namespace app {

void RegisterUiContent(engine::Engine&) {}
void BuildUiManagers(engine::Scene&) {}
void BuildUiInGameScene(engine::Scene&) {}
bool CheckUiContent(const std::string&, std::ostream&) { return true; }

}  // namespace app
