/*
 * Checks the order, list handling and error behaviour of the manager that drives updatable
 * behaviours. Probe objects join the update, fixed and late lists according to their flags and
 * write each call into a shared log, which the tests compare with the exact expected sequence.
 * Frames are run with chosen lengths, because the time left in the accumulator decides whether a
 * fixed step takes place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameFixture.h"
#include "engine/core/Time.h"
#include "game/frame/UpdatableBehaviour.h"
#include "support/CallLog.h"
#include "support/TempDir.h"

using namespace game;

namespace {
testsupport::CallLog g_Calls;

class Probe : public UpdatableBehaviour {
 public:
  ENGINE_COMPONENT(Probe)
  bool throwInUpdate = false;
  // Holds what IsFixedUpdate said during the latest update call, since the late pass clears the
  // flag before a test could read it.
  bool sawFixedInUpdate = false;
  void OnBehaviourStart() override { g_Calls.Add(Name() + ".start"); }
  void OnBehaviourDestory() override { g_Calls.Add(Name() + ".destroy"); }
  void BehaviourUpdate() override {
    // Logged before the throw, so a failing update still shows up in the record.
    g_Calls.Add(Name() + ".update");
    sawFixedInUpdate = UpdateManager::Instance()->IsFixedUpdate();
    if (throwInUpdate) throw std::runtime_error("update failed");
  }
  void BehaviourFixedUpdate() override { g_Calls.Add(Name() + ".fixed"); }
  void BehaviourLateUpdate() override { g_Calls.Add(Name() + ".late"); }
};

class UpdateManagerTest : public testsupport::FrameFixture {
 protected:
  // The flags are set before a frame runs, so they are in place when the probe starts.
  Probe& Add(const std::string& name, bool u, bool f, bool l) {
    auto& p = Game().CreateObject(name).Add<Probe>();
    p.SetAddUpdateList(u);
    p.SetAddFixedUpdateList(f);
    p.SetAddLateUpdateList(l);
    return p;
  }
  void SetUp() override {
    FrameFixture::SetUp();
    g_Calls.Clear();
  }
  UpdateManager& Manager() { return *UpdateManager::Instance(); }
};
}  // namespace

TEST_F(UpdateManagerTest, PassesCallInStartOrderPerFlags) {
  Add("A", true, true, true);
  Add("B", true, false, true);
  Frames(1, 0.02f);  // exactly one fixed step (the fixture left 1/75 s in the accumulator)
  // Both starts come before the fixed pass, and each pass covers all its entries before the next
  // begins. B has no fixed flag and so no B.fixed.
  EXPECT_EQ(g_Calls.Calls(),
            (std::vector<std::string>{"A.start", "B.start", "A.fixed", "A.update", "B.update", "A.late", "B.late"}));
  Add("C", true, false, false);
  g_Calls.Clear();
  Frames(1, 0.005f);  // no fixed step this frame
  // C starts ahead of the whole update pass and is called last in it, because it joined the list
  // last.
  EXPECT_EQ(g_Calls.Calls(),
            (std::vector<std::string>{"C.start", "A.update", "B.update", "C.update", "A.late", "B.late"}));
}

TEST_F(UpdateManagerTest, NoListsYetStartAndDestroyRun) {
  Probe& p = Add("Idle", false, false, false);
  Frames(1);
  // Counted after the start, so the equal count below shows that neither joining nor leaving
  // changed the list.
  size_t before = Manager().UpdateListCount();
  engine::Destroy(p.Owner());
  Frames(1);
  EXPECT_EQ(g_Calls.Calls(), (std::vector<std::string>{"Idle.start", "Idle.destroy"}));
  EXPECT_EQ(Manager().UpdateListCount(), before);
}

TEST_F(UpdateManagerTest, DestroyRemovesEveryEntryAndInactiveObjectsStillRun) {
  // Baselines are taken first, because the lists may already hold entries that are not the
  // probe's.
  size_t u = Manager().UpdateListCount(), f = Manager().FixedUpdateListCount(), l = Manager().LateUpdateListCount();
  Probe& p = Add("P", true, true, true);
  Frames(1);
  EXPECT_EQ(Manager().UpdateListCount(), u + 1);
  // Switching the object off does not take its entries out of the lists; only destruction does.
  // P.fixed is absent below because the short frame reaches no fixed step.
  p.Owner().SetSwitchedOn(false);
  g_Calls.Clear();
  Frames(1, 0.01f);
  EXPECT_EQ(g_Calls.Calls(), (std::vector<std::string>{"P.update", "P.late"}));
  engine::Destroy(p.Owner());
  Frames(1);
  EXPECT_EQ(Manager().UpdateListCount(), u);
  EXPECT_EQ(Manager().FixedUpdateListCount(), f);
  EXPECT_EQ(Manager().LateUpdateListCount(), l);
}

TEST_F(UpdateManagerTest, IsFixedUpdateOnlyInFramesWithAFixedStep) {
  // The probe has no fixed flag, so what it sees depends on the frame having had a fixed step, not
  // on its own list membership.
  Probe& p = Add("P", true, false, false);
  Frames(1, 0.001f);
  Frames(1, 0.001f);
  EXPECT_FALSE(p.sawFixedInUpdate);
  Frames(1, 0.03f);
  EXPECT_TRUE(p.sawFixedInUpdate);
  EXPECT_FALSE(Manager().IsFixedUpdate());  // cleared by the late pass
}

TEST_F(UpdateManagerTest, AnErrorEndsThePassAndTheNextFrameStartsAfresh) {
  Probe& a = Add("A", true, false, false);
  Add("B", true, false, false);
  a.throwInUpdate = true;
  Frames(1);
  g_Calls.Clear();
  Frames(2);
  // A was added first and throws, so B behind it is never reached. The next frame begins with A
  // again.
  EXPECT_EQ(g_Calls.Calls(), (std::vector<std::string>{"A.update", "A.update"}));
  // One error from the first frame plus two from the later ones; clearing the call log does not
  // clear the engine log.
  EXPECT_EQ(Logs().CountContaining("during OnFrame: update failed"), 3);
}

TEST_F(UpdateManagerTest, RemovalAfterTheManagerIsGoneLogsOnce) {
  Probe& p = Add("P", true, false, false);
  Frames(1);
  engine::Destroy(Manager().Owner());
  Frames(1);
  // Cleared after the manager has gone, so the count covers only the probe's own removal. The
  // missing manager must not keep the destroy hook from running.
  Logs().Clear();
  engine::Destroy(p.Owner());
  Frames(1);
  EXPECT_EQ(Logs().Count("Instance Access Failed"), 1);
  EXPECT_EQ(g_Calls.Calls().back(), "P.destroy");
}

TEST_F(UpdateManagerTest, ListenersOfAReloadedSceneAreCalledOncePerRaise) {
  struct Channel {
    MulticastCallback<> OnGoal;
  };
  static Channel channel;  // lives across reloads like a shared asset
  // A local class cannot use automatic variables of the enclosing function, so the counter is
  // static too. It is reset by hand because a static is initialised only once.
  static int hits;
  hits = 0;
  class Listener : public UpdatableBehaviour {
   public:
    ENGINE_COMPONENT(Listener)
    void OnBehaviourStart() override { channel.OnGoal += Action::Bind(this, &Listener::OnGoal); }
    // This Action is a new object, so removal relies on two Actions with the same target and
    // method comparing equal.
    void OnBehaviourDestory() override { channel.OnGoal -= Action::Bind(this, &Listener::OnGoal); }
    void OnGoal() { ++hits; }
    void BehaviourUpdate() override {}
    void BehaviourFixedUpdate() override {}
    void BehaviourLateUpdate() override {}
  };
  m_BuildGame = [](engine::Scene& s) { s.CreateObject("L").Add<Listener>(); };
  for (int reload = 0; reload < 3; ++reload) {
    Eng().Scenes().RequestLoad("Game");
    // The first frame performs the load and the second starts the new listener. After three loads
    // three listeners have subscribed and two have been destroyed, so a missed removal would leave
    // more than one entry in the channel.
    Frames(2);
  }
  channel.OnGoal.Invoke();
  EXPECT_EQ(hits, 1);
  EXPECT_NE(UpdateManager::Instance(), nullptr);  // kept alive across the reloads
}

TEST_F(UpdateManagerTest, EscapeChangesNothing) {
  Probe& p = Add("P", true, false, false);
  Frames(1);
  PressKey(engine::Key::Escape);
  Frames(1);
  ClearInput();
  EXPECT_EQ(engine::Time::Scale(), 1.f);
  EXPECT_FALSE(PauseManager::Instance()->IsPause());
  EXPECT_TRUE(p.Owner().IsOnInTree());
  EXPECT_EQ(Logs().CountLevel(engine::LogLevel::Error), 0);
}

// The lists are plain lists: the same callback added twice is called twice per
// pass, and one removal takes out one entry.
TEST_F(UpdateManagerTest, DoubleAddCallsTwiceAndOneRemovalLeavesOneCall) {
  // All flags are off, so the entries counted and called below are only those added by hand.
  Probe& p = Add("D", false, false, false);
  Frames(1);
  const Action update = Action::Bind<UpdatableBehaviour>(&p, &UpdatableBehaviour::BehaviourUpdate);
  const Action late = Action::Bind<UpdatableBehaviour>(&p, &UpdatableBehaviour::BehaviourLateUpdate);
  const size_t updates = Manager().UpdateListCount(), lates = Manager().LateUpdateListCount();
  Manager().AddUpdateList(update);
  Manager().AddUpdateList(update);
  Manager().AddLateUpdateList(late);
  Manager().AddLateUpdateList(late);
  g_Calls.Clear();
  Frames(1, 0.005f);
  EXPECT_EQ(g_Calls.Calls(), (std::vector<std::string>{"D.update", "D.update", "D.late", "D.late"}));
  Manager().RemoveUpdateList(update);
  Manager().RemoveLateUpdateList(late);
  g_Calls.Clear();
  Frames(1, 0.005f);
  EXPECT_EQ(g_Calls.Calls(), (std::vector<std::string>{"D.update", "D.late"}));
  // Two added and one removed leaves one above the baseline.
  EXPECT_EQ(Manager().UpdateListCount(), updates + 1);
  EXPECT_EQ(Manager().LateUpdateListCount(), lates + 1);
}

// The pause key is read before the frame list, so every updatable already sees
// the pause (and time scale 0) in the frame the key goes down.
TEST_F(UpdateManagerTest, PauseIsReadBeforeTheFrameList) {
  class PauseWatcher : public UpdatableBehaviour {
   public:
    ENGINE_COMPONENT(PauseWatcher)
    bool sawPause = false;
    // Starts at a value that is not a time scale the test expects, so an update that never ran
    // cannot pass for a scale of 0.
    float sawScale = -1.f;
    void OnBehaviourStart() override {}
    void OnBehaviourDestory() override {}
    void BehaviourUpdate() override {
      sawPause = PauseManager::Instance()->IsPause();
      sawScale = engine::Time::Scale();
    }
    void BehaviourFixedUpdate() override {}
    void BehaviourLateUpdate() override {}
  };
  auto& w = Game().CreateObject("W").Add<PauseWatcher>();
  Frames(1);
  EXPECT_FALSE(w.sawPause);
  PressKey(engine::Key::B);
  Frames(1);
  ClearInput();
  EXPECT_TRUE(w.sawPause);
  EXPECT_EQ(w.sawScale, 0.f);
}
