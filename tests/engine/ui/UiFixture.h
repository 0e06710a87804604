/*
 * Each test gets a running engine, an empty scene and a canvas before its body runs, and loses
 * them afterwards. The helpers reach the scene through m_Engine, so they work only between SetUp
 * and TearDown. Elements go under the canvas unless a parent is passed.
 */
#pragma once
// A running engine with one loaded scene holding a canvas, and a screen of a
// chosen size, for layout and pointer tests.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiTransform.h"

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Engine = std::make_unique<engine::Engine>();
    m_Engine->Scenes().Register("Ui", [](engine::Scene&) {});
    m_Engine->Scenes().LoadNow("Ui");
    SetScreen(1000.f, 2000.f);
    m_CanvasObject = &Scene().CreateObject("Canvas");
    m_CanvasObject->Add<engine::UiTransform>();
    m_Canvas = &m_CanvasObject->Add<engine::Canvas>();
  }
  void TearDown() override {
    // The simulated notch is set through a static call, not on this engine, so it is zeroed here
    // to keep one test's notch from reaching the next.
    engine::Screen::SetSimulatedNotch(0.f, 0.f);
    m_Engine.reset();
  }
  engine::Scene& Scene() { return *m_Engine->Scenes().ActiveScene(); }
  static void SetScreen(float w, float h) {
    engine::InputFrame f;
    f.ScreenSize = {w, h};
    engine::Input::SetFrame(f);
  }
  engine::UiTransform& Element(const char* name, engine::SceneObject* parent, glm::vec2 aMin, glm::vec2 aMax,
                               glm::vec2 size, glm::vec2 pos = glm::vec2(0.f), glm::vec2 pivot = glm::vec2(0.5f)) {
    engine::SceneObject& go = Scene().CreateObject(name, parent ? parent : m_CanvasObject);
    auto& rt = go.Add<engine::UiTransform>();
    rt.SetAnchorMin(aMin);
    rt.SetAnchorMax(aMax);
    rt.SetSizeOffset(size);
    rt.SetPositionOffset(pos);
    rt.SetPivot(pivot);
    return rt;
  }

  std::unique_ptr<engine::Engine> m_Engine;
  // Both pointers are non-owning and refer into the scene of m_Engine; TearDown's reset leaves
  // them dangling.
  engine::SceneObject* m_CanvasObject = nullptr;
  engine::Canvas* m_Canvas = nullptr;
};
