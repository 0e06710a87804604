/*
 * Runs small components through a real engine and checks when their hooks are called, how objects
 * are destroyed and copied, and what a throwing hook does to the rest. The recording component
 * writes each hook into one shared log, which the fixture empties before each test. Tests build
 * objects in an empty scene, step whole frames, and then compare the log, the counters or whether
 * references are still alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "support/CallLog.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using namespace engine;

namespace {
testsupport::CallLog g_Calls;

// Logs each hook as tag and name. Adding it to an active object runs OnCreate and OnEnabled at
// once, so a tag set afterwards shows only in later entries.
class Recorder : public Component {
 public:
  ENGINE_COMPONENT(Recorder)
  std::string tag = "r";
  int value = 0;
  uint32_t EnginePhases() const override { return kPhaseFrame | kPhaseLateFrame | kPhaseFixedStep; }
  void OnCreate() override { g_Calls.Add(tag + ".OnCreate"); }
  void OnEnabled() override { g_Calls.Add(tag + ".OnEnabled"); }
  void OnStart() override { g_Calls.Add(tag + ".OnStart"); }
  void OnFrame() override { g_Calls.Add(tag + ".OnFrame"); }
  void OnLateFrame() override { g_Calls.Add(tag + ".OnLateFrame"); }
  void OnDisabled() override { g_Calls.Add(tag + ".OnDisabled"); }
  void OnDestroyed() override { g_Calls.Add(tag + ".OnDestroyed"); }
};

class Thrower : public Component {
 public:
  ENGINE_COMPONENT(Thrower)
  int updates = 0;
  uint32_t EnginePhases() const override { return kPhaseFrame; }
  void OnFrame() override {
    // Counted before the throw, so a test can see that the hook was entered.
    ++updates;
    throw std::runtime_error("boom");
  }
};

class Counter : public Component {
 public:
  ENGINE_COMPONENT(Counter)
  int updates = 0;
  uint32_t EnginePhases() const override { return kPhaseFrame; }
  void OnFrame() override { ++updates; }
};

// Destroys another object from its OnDestroyed: the cascade is still freed.
class Chain : public Component {
 public:
  ENGINE_COMPONENT(Chain)
  Ref<SceneObject> next;
  void OnDestroyed() override {
    if (next) Destroy(*next);
  }
};

class LifecycleTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The log outlives a single test, so entries left by an earlier one would spoil the
    // comparisons.
    g_Calls.Clear();
  }
};
}  // namespace

TEST_F(LifecycleTest, HooksRunInOrderAndStartWaitsForTheFrame) {
  Scene& s = EmptyScene();
  SceneObject& go = s.CreateObject("A");
  go.Add<Recorder>();
  EXPECT_EQ(g_Calls.Calls(), (std::vector<std::string>{"r.OnCreate", "r.OnEnabled"}));
  Frames(1);
  EXPECT_EQ(g_Calls.Calls(),
            (std::vector<std::string>{"r.OnCreate", "r.OnEnabled", "r.OnStart", "r.OnFrame", "r.OnLateFrame"}));
}

TEST_F(LifecycleTest, InactiveObjectNeverWakesOrStartsUntilActivated) {
  Scene& s = EmptyScene();
  SceneObject& parent = s.CreateObject("P");
  // Switched off before the child exists, so the component is added to an object that is itself on
  // but off in the tree.
  parent.SetSwitchedOn(false);
  SceneObject& child = s.CreateObject("C", &parent);
  child.Add<Recorder>();
  Frames(3);
  EXPECT_TRUE(g_Calls.Empty());
  EXPECT_FALSE(child.IsOnInTree());
  parent.SetSwitchedOn(true);
  Frames(1);
  EXPECT_EQ(g_Calls.Calls()[0], "r.OnCreate");
  // Index 1 is OnEnabled: waking the object runs both hooks before the first frame starts it.
  EXPECT_EQ(g_Calls.Calls()[2], "r.OnStart");
  g_Calls.Clear();
  parent.SetSwitchedOn(false);
  // OnDisabled comes from the switch itself, without waiting for a frame.
  EXPECT_EQ(g_Calls.Calls(), std::vector<std::string>{"r.OnDisabled"});
  Frames(2);  // inactive: no passes
  EXPECT_EQ(g_Calls.Calls(), std::vector<std::string>{"r.OnDisabled"});
}

TEST_F(LifecycleTest, DestructionIsDeferredAndTakesChildren) {
  Scene& s = EmptyScene();
  SceneObject& parent = s.CreateObject("P");
  SceneObject& child = s.CreateObject("C", &parent);
  child.Add<Recorder>().tag = "c";
  Ref<SceneObject> parentRef(parent), childRef(child);
  Frames(1);
  // Drops the entries from waking and the first frame, leaving only what destruction causes.
  g_Calls.Clear();
  Destroy(parent);
  EXPECT_TRUE(childRef.IsAlive());  // still there for the rest of the frame, but takes no pass
  Frames(1);
  EXPECT_FALSE(parentRef.IsAlive());
  EXPECT_FALSE(childRef.IsAlive());
  EXPECT_EQ(g_Calls.Calls(), (std::vector<std::string>{"c.OnDisabled", "c.OnDestroyed"}));
  EXPECT_TRUE(s.Objects().empty());
}

TEST_F(LifecycleTest, DestroyFromOnDestroyCascadesInTheSameFrame) {
  Scene& s = EmptyScene();
  SceneObject& a = s.CreateObject("A");
  SceneObject& b = s.CreateObject("B");
  a.Add<Chain>().next = Ref<SceneObject>(b);
  Ref<SceneObject> bRef(b);
  Destroy(a);
  // One frame must be enough: the second object is queued while the first is being destroyed, and
  // has to be freed in the same round.
  Frames(1);
  EXPECT_FALSE(bRef.IsAlive());
}

TEST_F(LifecycleTest, DestroyingAComponentAloneKeepsItsObject) {
  Scene& s = EmptyScene();
  SceneObject& go = s.CreateObject("A");
  // The reference can be asked whether its target is alive after the component is freed, which a
  // plain pointer could not.
  Ref<Component> rec(&go.Add<Recorder>());
  Destroy(*rec);
  Frames(1);
  EXPECT_FALSE(rec.IsAlive());
  EXPECT_EQ(go.Find<Recorder>(), nullptr);
  EXPECT_EQ(g_Calls.Calls().back(), "r.OnDestroyed");
  Destroy(go.GetTransform());  // refused: a transform goes with its object
  Frames(1);
  EXPECT_EQ(Logs().CountContaining("Transform cannot be destroyed"), 1);
}

TEST_F(LifecycleTest, CopyKeepsCurrentFieldValuesAndWakesTheCopy) {
  Scene& s = EmptyScene();
  SceneObject& original = s.CreateObject("Gate");
  auto& rec = original.Add<Recorder>();
  rec.value = 42;
  s.CreateObject("Panel", &original).SetTag("Player");
  g_Calls.Clear();
  // No parent, a new position and the identity rotation (glm takes w first). The log was cleared
  // just before, so the entries checked below belong to the copy alone.
  SceneObject& copy = Spawn(original, nullptr, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
  EXPECT_NE(copy.InstanceId(), original.InstanceId());
  ASSERT_NE(copy.Find<Recorder>(), nullptr);
  // The field's default is 0, so 42 can only have come from the original.
  EXPECT_EQ(copy.Find<Recorder>()->value, 42);
  EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(1, 2, 3));
  ASSERT_NE(copy.GetTransform().FindChild("Panel"), nullptr);
  EXPECT_TRUE(copy.GetTransform().FindChild("Panel")->Owner().HasTag("Player"));
  EXPECT_EQ(g_Calls.Calls(), (std::vector<std::string>{"r.OnCreate", "r.OnEnabled"}));
}

TEST_F(LifecycleTest, ExceptionInAPhaseIsLoggedAndTheLoopGoesOn) {
  Scene& s = EmptyScene();
  SceneObject& bad = s.CreateObject("Bad");
  auto& thrower = bad.Add<Thrower>();
  auto& counter = s.CreateObject("Good").Add<Counter>();
  Frames(3);
  // A component that throws is not switched off: it is called, and logged, on each of the three
  // frames.
  EXPECT_EQ(thrower.updates, 3);
  EXPECT_EQ(counter.updates, 3);
  EXPECT_EQ(Logs().CountContaining("Exception in 'Bad' (Thrower) during OnFrame: boom"), 3);
}

TEST_F(LifecycleTest, DisabledComponentSkipsPassesAndRestartsNothing) {
  Scene& s = EmptyScene();
  auto& counter = s.CreateObject("A").Add<Counter>();
  Frames(1);
  counter.SetEnabled(false);
  Frames(2);
  // The two disabled frames add nothing, and they are not made up later: the next enabled frame
  // brings the count to 2, not 4.
  EXPECT_EQ(counter.updates, 1);
  counter.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(counter.updates, 2);
}
