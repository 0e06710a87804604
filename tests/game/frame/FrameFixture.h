#pragma once
// An engine with the manager scene loaded: UpdateManager, PauseManager,
// CoroutineManager and ApplicationManager on one kept-alive object.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/frame/ApplicationManager.h"
#include "game/frame/CoroutineManager.h"
#include "game/frame/PauseManager.h"
#include "game/frame/UpdateManager.h"
#include "support/EngineFixture.h"

namespace testsupport {

inline void BuildManagers(engine::Scene& s) {
  engine::GameObject& go = s.CreateGameObject("Managers");
  go.AddComponent<game::PauseManager>().SetIsDontDestory(true);
  go.AddComponent<game::UpdateManager>().SetIsDontDestory(true);
  go.AddComponent<game::CoroutineManager>().SetIsDontDestory(true);
  go.AddComponent<game::ApplicationManager>().SetIsDontDestory(true);
}

class FrameFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Register("InitializeLoader", BuildManagers);
    Register("Game", [this](engine::Scene& s) {
      if (m_BuildGame) m_BuildGame(s);
    });
    LoadNow("InitializeLoader");
    LoadNow("Game", engine::LoadSceneMode::Additive);
    Frames(1);  // managers start
  }
  engine::Scene& Game() { return *Eng().Scenes().GetSceneByName("Game"); }
  std::function<void(engine::Scene&)> m_BuildGame;
};

}  // namespace testsupport
