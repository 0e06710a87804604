/*
 * Runs the engine for whole frames of a chosen length and checks how many fixed steps of 0.02 s
 * come out. A component counts the steps from inside and a system counts the passes beside it, so
 * the two tallies must agree. The time scale then slows or stops game time while real time runs
 * on.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class StepCounter : public Component {
 public:
  ENGINE_COMPONENT(StepCounter)
  int fixed = 0;
  float fixedDelta = 0.f;
  bool inFixed = false;
  uint32_t EnginePhases() const override { return kPhaseFixedStep; }
  void OnFixedStep() override {
    ++fixed;
    fixedDelta = Time::Delta();
    inFixed = Time::InFixedStep();
  }
};

class SystemSpy : public EngineSystem {
 public:
  int afterFixed = 0;
  // Counted per fixed step, not per frame: ten frames of 0.1 s must give 50 calls.
  void AfterFixedPass(float) override { ++afterFixed; }
};

class MainLoopTest : public testsupport::EngineFixture {};
}  // namespace

TEST_F(MainLoopTest, FixedStepsFollowTheAccumulator) {
  struct Case {
    float frame;
    int frames;
    int expectedSteps;
  } cases[] = {{1.f / 30.f, 30, 50}, {0.02f, 10, 10}, {0.1f, 10, 50}, {0.005f, 8, 2}};
  for (auto c : cases) {
    Engine::Current()->Scenes().UnloadAll();
    // Restarts the fixture for each case, so time left over from the last one can't add a step.
    TearDown();
    SetUp();
    auto& counter = EmptyScene().CreateObject("C").Add<StepCounter>();
    auto& spy = Eng().AddSystem<SystemSpy>();
    Frames(c.frames, c.frame);
    EXPECT_EQ(counter.fixed, c.expectedSteps) << "frame " << c.frame;
    EXPECT_EQ(spy.afterFixed, c.expectedSteps);
    EXPECT_FLOAT_EQ(counter.fixedDelta, 0.02f);
    EXPECT_TRUE(counter.inFixed);
  }
}

TEST_F(MainLoopTest, LongFramesAreCappedAndTimeScaleZeroStopsFixedSteps) {
  auto& counter = EmptyScene().CreateObject("C").Add<StepCounter>();
  Frames(1, 5.f);  // a 5 s hitch counts as a third of a second, at most 8 steps
  EXPECT_LE(counter.fixed, Eng().Settings().MaxFixedStepsPerFrame);
  int before = counter.fixed;
  Time::SetScale(0.f);
  // Paused frames must add no step, not even one held back by the cap on the long frame.
  Frames(10);
  EXPECT_EQ(counter.fixed, before);
  EXPECT_EQ(Time::Delta(), 0.f);
  EXPECT_GT(Time::RealDelta(), 0.f);
}

TEST_F(MainLoopTest, TimeAdvancesByScaledDelta) {
  EmptyScene();
  Time::SetScale(0.5f);
  Frames(10, 0.1f);
  EXPECT_NEAR(Time::GameTime(), 0.5f, 1e-5f);
  EXPECT_NEAR(Time::RealTime(), 1.0f, 1e-5f);
  EXPECT_EQ(Time::FrameNumber(), 10);
}
