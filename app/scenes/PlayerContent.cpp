#include "app/scenes/PlayerContent.h"

namespace app {

void RegisterPlayerContent(engine::Engine&) {}
void BuildPlayerManagers(engine::Scene&) {}
void BuildPlayerInGameScene(engine::Scene&) {}
bool CheckPlayerContent(const std::string&, std::ostream&) { return true; }

}  // namespace app
