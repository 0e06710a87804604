/*
 * Pins down how singleton components deal with duplicates, scene reloads and look-ups. Two small
 * components write each hook call with their id into a shared trace, so a test can compare the
 * exact order of calls across frames. Registry takes the engine's hooks directly, while Ticker
 * takes its passes through the behaviour hooks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFixture.h"
#include "game/frame/UpdatableSingletonComponent.h"

using namespace game;

namespace {
std::vector<std::string> g_Trace;

class Registry : public SingletonComponent<Registry> {
 public:
  ENGINE_COMPONENT(Registry)
  int id = 0;
  // Takes the engine's frame pass itself, as UpdateManager does.
  uint32_t EnginePhases() const override { return engine::kPhaseFrame; }
  void OnEnabled() override { g_Trace.push_back("enable" + std::to_string(id)); }
  void OnStart() override { g_Trace.push_back("start" + std::to_string(id)); }
  void OnFrame() override { g_Trace.push_back("frame" + std::to_string(id)); }
  void OnDestroyed() override { g_Trace.push_back("destroyed" + std::to_string(id)); }
};
class Ticker : public UpdatableSingletonComponent<Ticker> {
 public:
  ENGINE_COMPONENT(Ticker)
  int id = 0;
  void OnEnabled() override { g_Trace.push_back("enable" + std::to_string(id)); }
  void OnBehaviourStart() override { g_Trace.push_back("start" + std::to_string(id)); }
  void OnBehaviourDestory() override { g_Trace.push_back("destory" + std::to_string(id)); }
  void BehaviourUpdate() override { g_Trace.push_back("update" + std::to_string(id)); }
  void BehaviourFixedUpdate() override {}
  void BehaviourLateUpdate() override {}
};
class SingletonComponentTest : public testsupport::FrameFixture {
 protected:
  // The trace is a global that outlives a single test, so it is emptied once the fixture has
  // finished its own set-up.
  void SetUp() override {
    FrameFixture::SetUp();
    g_Trace.clear();
  }
};
}  // namespace

TEST_F(SingletonComponentTest, DuplicateIsDestroyedWithALogLine) {
  auto& first = Game().CreateObject("First").Add<Registry>();
  first.id = 1;
  // The log line is there as soon as Add returns, but the object's end is checked only after a
  // frame. The Ref lets the test ask about the object after it is gone.
  engine::Ref<engine::SceneObject> second(&Game().CreateObject("Second"));
  second->Add<Registry>().id = 2;
  EXPECT_EQ(Logs().Count("dest Second"), 1);
  Frames(1);
  EXPECT_FALSE(second.IsAlive());
  EXPECT_EQ(Registry::Instance(), &first);
}

TEST_F(SingletonComponentTest, UpdatableDuplicateGoesSilently) {
  auto& first = Game().CreateObject("T1").Add<Ticker>();
  Game().CreateObject("T2").Add<Ticker>();
  Frames(1);
  EXPECT_EQ(Logs().CountContaining("dest "), 0);
  EXPECT_EQ(Ticker::Instance(), &first);
  EXPECT_EQ(Eng().Scenes().FindAllLive<Ticker>().size(), 1u);
}

// The duplicate of a scene that is loaded again must not enable, start or take a
// pass before it goes; only its destroy hook runs.
TEST_F(SingletonComponentTest, DuplicateNeitherStartsNorTakesAPassButStillHearsItsDestruction) {
  // The registry belongs to the scene and goes with it, while the ticker's object is kept alive
  // and meets its duplicate in the next load.
  m_BuildGame = [](engine::Scene& s) {
    s.CreateObject("R").Add<Registry>().id = 1;
    engine::SceneObject& t = s.CreateObject("T");
    t.Add<Ticker>().id = 1;
    engine::Scenes().SetKeepAlive(t);
  };
  Eng().Scenes().RequestLoad("Game");
  Frames(2);
  ASSERT_EQ(Ticker::Instance()->id, 1);
  g_Trace.clear();
  // Loaded again: the kept-alive ticker meets a new one; the registry is replaced.
  m_BuildGame = [](engine::Scene& s) {
    s.CreateObject("T2").Add<Ticker>().id = 2;
    s.CreateObject("R3").Add<Registry>().id = 3;
    s.CreateObject("R4").Add<Registry>().id = 4;
  };
  Eng().Scenes().RequestLoad("Game");
  Frames(1);
  // The old objects still get their pass in this frame, then the load destroys registry 1 and
  // enables registry 3. Neither enable2 nor enable4 may appear, since both are duplicates.
  EXPECT_EQ(g_Trace, (std::vector<std::string>{"update1", "frame1", "destroyed1", "enable3"}));
  g_Trace.clear();
  Frames(2);
  // Registry 3 starts before the first pass; the duplicates go at the end of that frame, each
  // heard only through its destroy hook. The last two entries are the second frame.
  EXPECT_EQ(g_Trace,
            (std::vector<std::string>{"start3", "update1", "frame3", "destory2", "destroyed4", "update1", "frame3"}));
  EXPECT_EQ(Logs().Count("dest R4"), 1);
}

TEST_F(SingletonComponentTest, LookUpFindsANewcomerWithoutWarningAndWarnsWhenAbsent) {
  Logs().Clear();
  EXPECT_EQ(Registry::Instance(), nullptr);
  EXPECT_EQ(Registry::Instance(), nullptr);
  EXPECT_EQ(Logs().Count("Instance Access Failed"), 2);  // every failed look-up
  // The failed look-ups above must not stick: an instance added later is found. The same holds for
  // b after a is destroyed.
  auto& a = Game().CreateObject("A").Add<Registry>();
  EXPECT_EQ(Registry::Instance(), &a);
  engine::Destroy(a.Owner());
  Frames(1);
  auto& b = Game().CreateObject("B").Add<Registry>();
  Logs().Clear();
  EXPECT_EQ(Registry::Instance(), &b);
  EXPECT_EQ(Logs().Count("Instance Access Failed"), 0);
}

TEST_F(SingletonComponentTest, AnInactiveInstanceIsNotFound) {
  engine::SceneObject& go = Game().CreateObject("Off");
  // The object is switched off before the component is added, so the component has never been
  // active when it is looked up.
  go.SetSwitchedOn(false);
  go.Add<Registry>();
  Logs().Clear();
  EXPECT_EQ(Registry::Instance(), nullptr);
  EXPECT_EQ(Logs().Count("Instance Access Failed"), 1);
  go.SetSwitchedOn(true);
  EXPECT_EQ(Registry::Instance(), go.Find<Registry>());
}
