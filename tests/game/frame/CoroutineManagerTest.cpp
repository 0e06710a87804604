/*
 * Checks when coroutines step, finish, stop and leave the manager's list. A ManualCoroutine wraps
 * a routine and joins the list with StartRoutine, and each pass of the manager then advances the
 * running entries by one step. Most tests run passes by hand to count steps exactly, while a few
 * run whole frames to cover the engine's own calls, the clocks or delayed destruction.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "FrameFixture.h"
#include "engine/core/Time.h"

using namespace game;

namespace {
// Global because the routines that write to it are free functions; SetUp clears it for each test.
std::vector<std::string> g_Trace;

// Needs n + 1 steps to finish: one for each yield and a last one that runs off the end. With n = 0
// it ends in its first step.
engine::Routine YieldsThenEnds(int n) {
  for (int i = 0; i < n; ++i) co_yield nullptr;
}
engine::Routine Nested() {
  g_Trace.push_back("nested:1");
  co_yield nullptr;
  g_Trace.push_back("nested:end");
}
engine::Routine Outer() {
  g_Trace.push_back("outer:1");
  // Yielding a routine makes the outer one wait for it. "outer:2" is written only after the nested
  // routine has ended.
  co_yield Nested();
  g_Trace.push_back("outer:2");
  co_yield nullptr;
  g_Trace.push_back("outer:end");
}

class CoroutineManagerTest : public testsupport::FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    g_Trace.clear();
  }
  // Dereferences the current instance, so it must not be called once the manager has been
  // destroyed.
  CoroutineManager& Manager() { return *CoroutineManager::Instance(); }
  // One pass of the manager, as the frame runs it.
  void Pass() { Manager().CoroutineUpdate(); }
};
}  // namespace

TEST_F(CoroutineManagerTest, ThreeEmptyYieldsFinishInTheFourthStep) {
  ManualCoroutine c(YieldsThenEnds(3));
  c.StartRoutine();
  EXPECT_TRUE(c.IsStarted());
  for (int step = 1; step <= 3; ++step) {
    Pass();
    EXPECT_FALSE(c.IsDone()) << step;
  }
  Pass();
  EXPECT_TRUE(c.IsDone());
  EXPECT_FALSE(c.IsStarted());
  EXPECT_EQ(Manager().Count(), 0);
}

TEST_F(CoroutineManagerTest, NestedRoutineRunsInTheSameStep) {
  ManualCoroutine c(Outer());
  c.StartRoutine();
  Pass();
  EXPECT_EQ(g_Trace, (std::vector<std::string>{"outer:1", "nested:1"}));
  Pass();
  // The nested routine ends and the outer one goes on within the same pass, so nesting costs no
  // extra step.
  EXPECT_EQ(g_Trace, (std::vector<std::string>{"outer:1", "nested:1", "nested:end", "outer:2"}));
  Pass();
  EXPECT_TRUE(c.IsDone());
}

TEST_F(CoroutineManagerTest, FinishedEntryIsSwappedWithTheLastInTheSamePass) {
  ManualCoroutine a(YieldsThenEnds(0)), b(YieldsThenEnds(5)), c(YieldsThenEnds(5));
  a.StartRoutine();
  b.StartRoutine();
  c.StartRoutine();
  Pass();
  EXPECT_EQ(Manager().Count(), 2);
  // a ends in its first step and the last entry, c, takes slot 0. The order becomes c, b, so the
  // list does not keep the order of starting.
  EXPECT_EQ(Manager().At(0), &c);
  EXPECT_EQ(c.Index(), 0);
  EXPECT_EQ(b.Index(), 1);
  // c was stepped in that same pass after moving: it needs 5 more steps, b too.
  for (int i = 0; i < 5; ++i) Pass();
  EXPECT_TRUE(b.IsDone());
  EXPECT_TRUE(c.IsDone());
}

TEST_F(CoroutineManagerTest, WaitsCountStepsAndGameTime) {
  struct Case {
    float time, dt;
    int advancesToFinish;
  } cases[] = {{0.f, 0.25f, 2}, {1.f, 0.25f, 6}, {0.5f, 0.2f, 4}};  // Wait(0) yields exactly once
  for (auto c : cases) {
    // No frame runs in this loop, so the step length is set by hand and is the same for every
    // advance.
    engine::Time::Mutable().Delta = c.dt;
    auto wait = Manager().Wait(c.time);
    // Starts at 1 to include the final MoveNext that returns false, which the loop body does not
    // count. For 1 second at 0.25 the wait yields at 0, 0.25, 0.5, 0.75 and 1, and the sixth
    // advance ends it.
    int advances = 1;
    while (wait->MoveNext()) ++advances;
    EXPECT_EQ(advances, c.advancesToFinish) << c.time;
  }
}

TEST_F(CoroutineManagerTest, GameWaitStandsStillInPauseAndRealWaitRuns) {
  PauseManager::Instance()->PlayerPause();
  auto game = Manager().Wait(0.05f);
  auto real = Manager().WaitForRealTime(0.05f);
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    game->MoveNext();
    real->MoveNext();
  }
  EXPECT_TRUE(game->MoveNext());
  // The real-time wait may have ended inside the loop already, and asking it again must still give
  // false.
  EXPECT_FALSE(real->MoveNext());
}

TEST_F(CoroutineManagerTest, RunsFromTheFrameAndWaitForFixedUpdate) {
  ManualCoroutine c(YieldsThenEnds(2));
  c.StartRoutine();
  // Two yields need three steps, and each frame gives one.
  Frames(3);
  EXPECT_TRUE(c.IsDone());
  auto fixedWait = Manager().WaitForFixedUpdate();
  // Clears the flag so that the wait finds no fixed step yet; the call to CoroutineFixedUpdate
  // then releases it.
  Manager().SetIsFixedUpdate(false);
  EXPECT_TRUE(fixedWait->MoveNext());
  Manager().CoroutineFixedUpdate();
  EXPECT_FALSE(fixedWait->MoveNext());
}

TEST_F(CoroutineManagerTest, StopSuspendAndStopAll) {
  // Each routine is held by pointer because the manager's list refers to it by address, which must
  // not change when the vector grows.
  std::vector<std::unique_ptr<ManualCoroutine>> rs;
  for (int i = 0; i < 4; ++i) {
    rs.push_back(std::make_unique<ManualCoroutine>(YieldsThenEnds(100)));
    rs.back()->StartRoutine();
  }
  rs[1]->SuspendCoroutine();
  Pass();
  rs[0]->StopRoutine();
  EXPECT_FALSE(rs[0]->IsStarted());
  // The suspended routine still counts: four were started, one was stopped, three are left.
  EXPECT_EQ(Manager().Count(), 3);
  rs[0]->StopRoutine();  // not started: nothing happens
  Manager().StopAllCoroutine();
  EXPECT_EQ(Manager().Count(), 0);
  for (auto& r : rs) EXPECT_FALSE(r->IsStarted());
  ManualCoroutine empty;
  empty.StartRoutine();  // empty stack: nothing happens
  EXPECT_FALSE(empty.IsStarted());
}

TEST_F(CoroutineManagerTest, FreedRoutineLeavesTheListAndExtrasAreOwned) {
  {
    // Leaving the block destroys a routine that is still running. It has to take itself off the
    // list, or the next pass would step a dead object.
    ManualCoroutine shortLived(YieldsThenEnds(10));
    shortLived.StartRoutine();
    EXPECT_EQ(Manager().Count(), 1);
  }
  EXPECT_EQ(Manager().Count(), 0);
  Manager().StartExtraCoroutine(std::make_shared<engine::Routine>(YieldsThenEnds(1)));
  EXPECT_EQ(Manager().Count(), 1);
  Pass();
  Pass();
  EXPECT_EQ(Manager().Count(), 0);
}

TEST_F(CoroutineManagerTest, ExtraRoutineOfADuplicateManagerStaysOwned) {
  auto& duplicate = Game().CreateObject("Duplicate").Add<CoroutineManager>();
  ManualCoroutine& extra = duplicate.StartExtraCoroutine(std::make_shared<engine::Routine>(YieldsThenEnds(3)));
  EXPECT_TRUE(extra.IsStarted());  // the wrapper is alive: its owner is the duplicate's list
  EXPECT_EQ(duplicate.Count(), 1);
  Frames(2);  // the duplicate goes at the end of the frame, taking its routines with it
  // The extra routine was on the duplicate's own list, so the first manager never held it and
  // nothing is left over there.
  EXPECT_EQ(Manager().Count(), 0);
}

TEST_F(CoroutineManagerTest, StartingWithoutAManagerMarksStartedButNeverSteps) {
  // Destruction takes effect with the frame, so one frame has to pass before the instance is
  // really gone.
  engine::Destroy(Manager().Owner());
  Frames(1);
  ManualCoroutine c(YieldsThenEnds(1));
  c.StartRoutine();
  EXPECT_TRUE(c.IsStarted());
  EXPECT_GE(Logs().Count("Instance Access Failed"), 1);
  // Stopping must clear the started flag even though there is no list to leave.
  c.StopRoutine();
  EXPECT_FALSE(c.IsStarted());
}
