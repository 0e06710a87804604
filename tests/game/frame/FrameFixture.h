/*
 * Starts an engine for tests that need the frame managers. SetUp first loads a scene that builds
 * them, then adds an empty or test-filled "Game" scene on top, and runs one frame.
 */
#pragma once
// An engine with the manager scene loaded: UpdateManager, PauseManager,
// CoroutineManager and ApplicationManager on one kept-alive object.
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "game/frame/ApplicationManager.h"
#include "game/frame/CoroutineManager.h"
#include "game/frame/PauseManager.h"
#include "game/frame/UpdateManager.h"
#include "support/EngineFixture.h"

namespace testsupport {

inline void BuildManagers(engine::Scene& s) {
  engine::SceneObject& go = s.CreateObject("Managers");
  go.Add<game::PauseManager>().SetIsDontDestory(true);
  go.Add<game::UpdateManager>().SetIsDontDestory(true);
  go.Add<game::CoroutineManager>().SetIsDontDestory(true);
  go.Add<game::ApplicationManager>().SetIsDontDestory(true);
}

class FrameFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Register("InitializeLoader", BuildManagers);
    // m_BuildGame is read when the scene loads, so a derived fixture has to set it before calling
    // this SetUp. Left empty, it gives an empty scene.
    Register("Game", [this](engine::Scene& s) {
      if (m_BuildGame) m_BuildGame(s);
    });
    LoadNow("InitializeLoader");
    LoadNow("Game", engine::LoadMode::Additive);
    Frames(1);  // managers start
  }
  // Valid only while "Game" is loaded, since the result of FindLoaded is dereferenced unchecked.
  engine::Scene& Game() { return *Eng().Scenes().FindLoaded("Game"); }
  std::function<void(engine::Scene&)> m_BuildGame;
};

}  // namespace testsupport
