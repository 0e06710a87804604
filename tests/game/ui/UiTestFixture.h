#pragma once
// The game's frame (manager scene with UpdateManager, PauseManager, ...) plus
// a ButtonManager, the engine's pointer routing and a screen-filling canvas in
// the game scene, for driving the interface with scripted touches.
#include <memory>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerRouter.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTransform.h"
#include "game/frame/FrameFixture.h"
#include "game/frame/PlayerEvents.h"
#include "game/frame/SceneEvents.h"
#include "game/frame/StageEvents.h"
#include "game/frame/UIEvents.h"
#include "game/ui/ButtonController.h"
#include "game/ui/ButtonManager.h"

namespace uitest {

class UiTestFixture : public testsupport::FrameFixture {
 protected:
  static constexpr float DT = 1.f / 30.f;
  void SetUp() override {
    FrameFixture::SetUp();
    Eng().AddSystem<engine::PointerRouter>();
    auto& assets = Eng().SharedAssets();
    m_PlayerEvents = &assets.Add<game::PlayerEvents>("PlayerEvents");
    m_SceneEvents = &assets.Add<game::SceneEvents>("SceneEvents");
    m_StageEvents = &assets.Add<game::StageEvents>("StageEvents");
    m_UIEvents = &assets.Add<game::UIEvents>("UIEvents");
    engine::SceneObject& managers = Eng().Scenes().FindLoaded("InitializeLoader")->CreateObject("UiManagers");
    managers.Add<game::ButtonManager>().SetIsDontDestory(true);
    SetScreen(1000.f, 2000.f);
    m_Canvas = &Game().CreateObject("Canvas");
    m_Canvas->Add<engine::UiTransform>();
    m_Canvas->Add<engine::Canvas>();
  }
  void TearDown() override {
    engine::Screen::SetSimulatedNotch(0.f, 0.f);
    engine::Input::SetFrame({});
    FrameFixture::TearDown();
  }
  void SetScreen(float w, float h, engine::DeviceOrientation o = engine::DeviceOrientation::Unknown) {
    m_Screen = {w, h};
    m_Orientation = o;
    Idle();
  }
  // Input of the next frames: nothing touching.
  void Idle() {
    engine::InputFrame f;
    f.ScreenSize = m_Screen;
    f.Orientation = m_Orientation;
    engine::Input::SetFrame(f);
  }
  // One frame in which finger id does state at p; the frames after it are idle.
  void Touch(int32_t id, engine::TouchState state, glm::vec2 p) {
    engine::InputFrame f;
    f.ScreenSize = m_Screen;
    f.Orientation = m_Orientation;
    f.Touches.push_back({id, p, glm::vec2(0.f), state});
    engine::Input::SetFrame(f);
    Eng().Step(DT);
    Idle();
  }
  void Down(glm::vec2 p, int32_t id = 0) { Touch(id, engine::TouchState::Down, p); }
  void Up(glm::vec2 p, int32_t id = 0) { Touch(id, engine::TouchState::Up, p); }
  void Tap(glm::vec2 p) {
    Down(p);
    Up(p);
  }

  // An element under parent (the canvas when null) covering [min, max] of it.
  engine::SceneObject& Element(const char* name, glm::vec2 aMin, glm::vec2 aMax,
                               engine::SceneObject* parent = nullptr) {
    engine::SceneObject& go = Game().CreateObject(name, parent ? parent : m_Canvas);
    auto& rt = go.Add<engine::UiTransform>();
    rt.SetAnchorMin(aMin);
    rt.SetAnchorMax(aMax);
    rt.SetSizeOffset({0.f, 0.f});
    return go;
  }
  // A button with an image to catch the pointer.
  game::ButtonController& Button(const char* name, glm::vec2 aMin, glm::vec2 aMax,
                                 engine::SceneObject* parent = nullptr) {
    engine::SceneObject& go = Element(name, aMin, aMax, parent);
    go.Add<engine::Image>();
    return go.Add<game::ButtonController>();
  }
  game::ButtonManager& Manager() { return *game::ButtonManager::Instance(); }

  game::PlayerEvents* m_PlayerEvents = nullptr;
  game::SceneEvents* m_SceneEvents = nullptr;
  game::StageEvents* m_StageEvents = nullptr;
  game::UIEvents* m_UIEvents = nullptr;
  engine::SceneObject* m_Canvas = nullptr;
  glm::vec2 m_Screen{1000.f, 2000.f};
  engine::DeviceOrientation m_Orientation = engine::DeviceOrientation::Unknown;
};

// Counts raises of whatever it is subscribed to.
class Counter final : public engine::Component {
 public:
  ENGINE_COMPONENT(Counter)
  void Hit() { ++Count; }
  void HitNum(int32_t n) { Numbers.push_back(n); }
  game::Action Callback() { return game::Action::Bind(this, &Counter::Hit); }
  int32_t Count = 0;
  std::vector<int32_t> Numbers;
};

}  // namespace uitest
