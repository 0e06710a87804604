#pragma once
// A running engine for tests: register scenes as lambdas, load one, step frames
// of a fixed length. Log lines are captured.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace testsupport {

class EngineFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_Log = std::make_unique<engine::LogCapture>();
    m_Engine = std::make_unique<engine::Engine>(Settings());
  }
  void TearDown() override {
    m_Engine.reset();
    m_Log.reset();
  }
  virtual engine::EngineSettings Settings() const { return {}; }

  engine::Engine& Eng() { return *m_Engine; }
  engine::LogCapture& Logs() { return *m_Log; }

  void Register(const std::string& name, std::function<void(engine::Scene&)> build) {
    m_Engine->Scenes().Register(name, std::move(build));
  }
  engine::Scene& LoadNow(const std::string& name, engine::LoadMode mode = engine::LoadMode::Single) {
    m_Engine->Scenes().LoadNow(name, mode);
    return *m_Engine->Scenes().FindLoaded(name);
  }
  // A scene with nothing in it, loaded now; returns it for adding objects.
  engine::Scene& EmptyScene(const std::string& name = "Test") {
    Register(name, [](engine::Scene&) {});
    return LoadNow(name);
  }
  void Frames(int n, float dt = 1.f / 30.f) {
    for (int i = 0; i < n; ++i) m_Engine->Step(dt);
  }
  void PressKey(engine::Key key) {
    engine::InputFrame f;
    f.KeysDown.insert(key);
    engine::Input::SetFrame(f);
  }
  void ClearInput() { engine::Input::SetFrame({}); }

 private:
  std::unique_ptr<engine::LogCapture> m_Log;
  std::unique_ptr<engine::Engine> m_Engine;
};

}  // namespace testsupport
