#include "game/frame/InitializeLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace game {

void InitializeLoader::Initialize() {
  engine::Time::SetTargetFrameRate(30);
  auto& scenes = engine::Scenes();
  if (!scenes.GetSceneByName(InitializeSceneName))
    scenes.LoadScene(InitializeSceneName, engine::LoadSceneMode::Additive);
}

}  // namespace game
