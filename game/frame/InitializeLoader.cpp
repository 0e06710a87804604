/*
 * Requests the manager scene additively, so it joins the loaded scenes instead of replacing them.
 */
#include "game/frame/InitializeLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace game {

void InitializeLoader::Initialize() {
  engine::Time::SetTargetFps(30);
  auto& scenes = engine::Scenes();
  if (!scenes.FindLoaded(InitializeSceneName)) scenes.RequestLoad(InitializeSceneName, engine::LoadMode::Additive);
}

}  // namespace game
