#pragma once
// The runner as the game builds it (app::RegisterPlayerContent and
// BuildPlayerInGameScene, with the shipped content), on a floor, with the
// frame's managers, real physics and a silent mixer that records every play.
// Extra objects for a test go in through m_BuildExtra before SetUp loads the
// game scene (override BuildExtra).
#include <functional>
#include <vector>

#include "app/scenes/DiamondContent.h"
#include "app/scenes/PlayerContent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/data/PlayerData.h"
#include "game/data/SoundClips.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"
#include "game/player/Player.h"

namespace testsupport {

class PlayerFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Eng().AddSystem<engine::AudioSystem>(engine::AudioSystem::Backend::Silent);
    auto& a = Eng().SharedAssets();
    a.Add<game::PlayerEvents>("PlayerEvents");
    a.Add<game::SceneEvents>("SceneEvents");
    a.Add<game::StageEvents>("StageEvents");
    a.Add<game::UIEvents>("UIEvents");
    app::RegisterPlayerContent(Eng());
    Register("InitializeLoader", BuildManagers);
    Register("Game", [this](engine::Scene& s) {
      engine::SceneObject& floor = s.CreateObject("Floor");
      floor.GetTransform().SetPosition({0.f, -0.5f, 100.f});
      floor.Add<engine::BoxCollider>().SetSize({40.f, 1.f, 400.f});
      BuildExtra(s);
      app::BuildPlayerInGameScene(s);
    });
    LoadNow("InitializeLoader");
    LoadNow("Game", engine::LoadMode::Additive);
    ClearInput();
    Frames(1);
  }
  void TearDown() override {
    ClearInput();
    EngineFixture::TearDown();
  }
  virtual void BuildExtra(engine::Scene&) {}

  game::Player& Runner() { return *game::Player::Instance(); }
  engine::PhysicsBody& Body() { return *Runner().Owner().Find<engine::PhysicsBody>(); }
  game::PlayerData& Data() { return Eng().SharedAssets().Get<game::PlayerData>("PlayerData"); }
  game::PlayerEvents& PEvents() { return Eng().SharedAssets().Get<game::PlayerEvents>("PlayerEvents"); }
  game::StageEvents& SEvents() { return Eng().SharedAssets().Get<game::StageEvents>("StageEvents"); }
  game::UIEvents& UEvents() { return Eng().SharedAssets().Get<game::UIEvents>("UIEvents"); }
  engine::AudioSystem& Mixer() { return *Eng().GetSystem<engine::AudioSystem>(); }

  void StartRun() { UEvents().OnTouchGameStartArea.Invoke(); }
  // Finger 0 (and more) held with these per-frame deltas.
  void Touches(std::vector<glm::vec2> deltas) {
    engine::InputFrame f;
    for (size_t i = 0; i < deltas.size(); ++i)
      f.Touches.push_back(engine::Touch{int32_t(i), {270.f, 480.f}, deltas[i], engine::TouchState::Moving});
    engine::Input::SetFrame(f);
  }
  void HoldKey(engine::Key key) {
    engine::InputFrame f;
    f.KeysHeld.insert(key);
    engine::Input::SetFrame(f);
  }
  // Steps single frames of exactly one fixed step each.
  void Steps(int n) { Frames(n, Eng().Settings().FixedStep); }
};

}  // namespace testsupport
