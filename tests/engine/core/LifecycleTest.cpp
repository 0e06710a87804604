#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
std::vector<std::string> g_Calls;

class Recorder : public Component {
 public:
  ENGINE_COMPONENT(Recorder)
  std::string tag = "r";
  int value = 0;
  uint32_t EnginePhases() const override { return kPhaseUpdate | kPhaseLateUpdate | kPhaseFixedUpdate; }
  void Awake() override { g_Calls.push_back(tag + ".Awake"); }
  void OnEnable() override { g_Calls.push_back(tag + ".OnEnable"); }
  void Start() override { g_Calls.push_back(tag + ".Start"); }
  void Update() override { g_Calls.push_back(tag + ".Update"); }
  void LateUpdate() override { g_Calls.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { g_Calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { g_Calls.push_back(tag + ".OnDestroy"); }
};

class Thrower : public Component {
 public:
  ENGINE_COMPONENT(Thrower)
  int updates = 0;
  uint32_t EnginePhases() const override { return kPhaseUpdate; }
  void Update() override {
    ++updates;
    throw std::runtime_error("boom");
  }
};

class Counter : public Component {
 public:
  ENGINE_COMPONENT(Counter)
  int updates = 0;
  uint32_t EnginePhases() const override { return kPhaseUpdate; }
  void Update() override { ++updates; }
};

// Destroys another object from its OnDestroy: the cascade is still freed.
class Chain : public Component {
 public:
  ENGINE_COMPONENT(Chain)
  Ref<GameObject> next;
  void OnDestroy() override {
    if (next) Destroy(*next);
  }
};

class LifecycleTest : public testsupport::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    g_Calls.clear();
  }
};
}  // namespace

TEST_F(LifecycleTest, HooksRunInOrderAndStartWaitsForTheFrame) {
  Scene& s = EmptyScene();
  GameObject& go = s.CreateGameObject("A");
  go.AddComponent<Recorder>();
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
  Frames(1);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectNeverWakesOrStartsUntilActivated) {
  Scene& s = EmptyScene();
  GameObject& parent = s.CreateGameObject("P");
  parent.SetActive(false);
  GameObject& child = s.CreateGameObject("C", &parent);
  child.AddComponent<Recorder>();
  Frames(3);
  EXPECT_TRUE(g_Calls.empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
  parent.SetActive(true);
  Frames(1);
  EXPECT_EQ(g_Calls[0], "r.Awake");
  EXPECT_EQ(g_Calls[2], "r.Start");
  g_Calls.clear();
  parent.SetActive(false);
  EXPECT_EQ(g_Calls, std::vector<std::string>{"r.OnDisable"});
  Frames(2);  // inactive: no passes
  EXPECT_EQ(g_Calls, std::vector<std::string>{"r.OnDisable"});
}

TEST_F(LifecycleTest, DestructionIsDeferredAndTakesChildren) {
  Scene& s = EmptyScene();
  GameObject& parent = s.CreateGameObject("P");
  GameObject& child = s.CreateGameObject("C", &parent);
  child.AddComponent<Recorder>().tag = "c";
  Ref<GameObject> parentRef(parent), childRef(child);
  Frames(1);
  g_Calls.clear();
  Destroy(parent);
  EXPECT_TRUE(childRef.IsAlive());  // still there for the rest of the frame
  Frames(1);
  EXPECT_FALSE(parentRef.IsAlive());
  EXPECT_FALSE(childRef.IsAlive());
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"}));
  EXPECT_TRUE(s.Objects().empty());
}

TEST_F(LifecycleTest, DestroyFromOnDestroyCascadesInTheSameFrame) {
  Scene& s = EmptyScene();
  GameObject& a = s.CreateGameObject("A");
  GameObject& b = s.CreateGameObject("B");
  a.AddComponent<Chain>().next = Ref<GameObject>(b);
  Ref<GameObject> bRef(b);
  Destroy(a);
  Frames(1);
  EXPECT_FALSE(bRef.IsAlive());
}

TEST_F(LifecycleTest, DestroyingAComponentAloneKeepsItsObject) {
  Scene& s = EmptyScene();
  GameObject& go = s.CreateGameObject("A");
  Ref<Component> rec(&go.AddComponent<Recorder>());
  Destroy(*rec);
  Frames(1);
  EXPECT_FALSE(rec.IsAlive());
  EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(g_Calls.back(), "r.OnDestroy");
  Destroy(go.GetTransform());  // refused: a transform goes with its object
  Frames(1);
  EXPECT_EQ(Logs().CountContaining("Transform cannot be destroyed"), 1);
}

TEST_F(LifecycleTest, CopyKeepsCurrentFieldValuesAndWakesTheCopy) {
  Scene& s = EmptyScene();
  GameObject& original = s.CreateGameObject("Gate");
  auto& rec = original.AddComponent<Recorder>();
  rec.value = 42;
  s.CreateGameObject("Panel", &original).SetTag("Player");
  g_Calls.clear();
  GameObject& copy = Instantiate(original, nullptr, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
  EXPECT_NE(copy.InstanceId(), original.InstanceId());
  ASSERT_NE(copy.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(copy.GetComponent<Recorder>()->value, 42);
  EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(1, 2, 3));
  ASSERT_NE(copy.GetTransform().Find("Panel"), nullptr);
  EXPECT_TRUE(copy.GetTransform().Find("Panel")->GetGameObject().CompareTag("Player"));
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, ExceptionInAPhaseIsLoggedAndTheLoopGoesOn) {
  Scene& s = EmptyScene();
  GameObject& bad = s.CreateGameObject("Bad");
  auto& thrower = bad.AddComponent<Thrower>();
  auto& counter = s.CreateGameObject("Good").AddComponent<Counter>();
  Frames(3);
  EXPECT_EQ(thrower.updates, 3);
  EXPECT_EQ(counter.updates, 3);
  EXPECT_EQ(Logs().CountContaining("Exception in 'Bad' (Thrower) during Update: boom"), 3);
}

TEST_F(LifecycleTest, DisabledComponentSkipsPassesAndRestartsNothing) {
  Scene& s = EmptyScene();
  auto& counter = s.CreateGameObject("A").AddComponent<Counter>();
  Frames(1);
  counter.SetEnabled(false);
  Frames(2);
  EXPECT_EQ(counter.updates, 1);
  counter.SetEnabled(true);
  Frames(1);
  EXPECT_EQ(counter.updates, 2);
}
