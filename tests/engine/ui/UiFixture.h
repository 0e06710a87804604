#pragma once
// A running engine with one loaded scene holding a canvas, and a screen of a
// chosen size, for layout and pointer tests.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Engine = std::make_unique<engine::Engine>();
    m_Engine->Scenes().Register("Ui", [](engine::Scene&) {});
    m_Engine->Scenes().LoadSceneNow("Ui");
    SetScreen(1000.f, 2000.f);
    m_CanvasObject = &Scene().CreateGameObject("Canvas");
    m_CanvasObject->AddComponent<engine::RectTransform>();
    m_Canvas = &m_CanvasObject->AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    engine::Screen::SetSimulatedNotch(0.f, 0.f);
    m_Engine.reset();
  }
  engine::Scene& Scene() { return *m_Engine->Scenes().GetActiveScene(); }
  static void SetScreen(float w, float h) {
    engine::InputFrame f;
    f.screenSize = {w, h};
    engine::Input::SetFrame(f);
  }
  engine::RectTransform& Element(const char* name, engine::GameObject* parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 size,
                                 glm::vec2 pos = glm::vec2(0.f), glm::vec2 pivot = glm::vec2(0.5f)) {
    engine::GameObject& go = Scene().CreateGameObject(name, parent ? parent : m_CanvasObject);
    auto& rt = go.AddComponent<engine::RectTransform>();
    rt.SetAnchorMin(aMin);
    rt.SetAnchorMax(aMax);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    rt.SetPivot(pivot);
    return rt;
  }

  std::unique_ptr<engine::Engine> m_Engine;
  engine::GameObject* m_CanvasObject = nullptr;
  engine::Canvas* m_Canvas = nullptr;
};
