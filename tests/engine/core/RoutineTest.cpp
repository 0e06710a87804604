/*
 * Steps coroutines frame by frame and reads their progress from the numbers they append to their
 * host's marks. A routine runs at once to its first suspension when started, and later frames
 * resume it. The tests cover nesting, waits on game time, and the ways a routine ends: by
 * finishing, by being stopped, with its owner, or by throwing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class Host : public Component {
 public:
  ENGINE_COMPONENT(Host)
  std::vector<int> marks;
  Routine Inner() {
    marks.push_back(10);
    co_yield nullptr;
    marks.push_back(11);
  }
  Routine Outer() {
    marks.push_back(1);
    // Waits for the inner routine to finish, then goes on in the same frame: one frame adds both
    // 11 and 2.
    co_yield Inner();
    marks.push_back(2);
    co_yield WaitSeconds{0.5f};
    marks.push_back(3);
  }
  Routine Forever() {
    for (;;) {
      marks.push_back(0);
      co_yield nullptr;
    }
  }
  Routine Throws() {
    co_yield nullptr;
    throw std::runtime_error("routine failed");
  }
};
class RoutineTest : public testsupport::EngineFixture {};
}  // namespace

TEST_F(RoutineTest, NestedRoutinesAndGameTimeWaits) {
  Host& h = EmptyScene().CreateObject("H").Add<Host>();
  h.StartRoutine(h.Outer());
  EXPECT_EQ(h.marks, (std::vector<int>{1, 10}));  // runs to its first suspension at once
  Frames(1, 0.1f);
  EXPECT_EQ(h.marks, (std::vector<int>{1, 10, 11, 2}));
  // The 0.5 s wait begins in the first frame, at 0.1 s. Four more frames make only 0.4 s of it, so
  // 3 is still missing.
  Frames(4, 0.1f);
  EXPECT_EQ(h.marks.size(), 4u);
  Frames(2, 0.1f);
  EXPECT_EQ(h.marks.back(), 3);
  EXPECT_EQ(Eng().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitsStandStillWhilePaused) {
  Host& h = EmptyScene().CreateObject("H").Add<Host>();
  h.StartRoutine(h.Outer());
  Frames(1, 0.1f);
  Time::SetScale(0.f);
  // Two seconds of real time pass here, four times the wait, but no game time.
  Frames(20, 0.1f);
  EXPECT_EQ(h.marks.size(), 4u);
  Time::SetScale(1.f);
  Frames(7, 0.1f);
  EXPECT_EQ(h.marks.back(), 3);
}

TEST_F(RoutineTest, StoppedAndOwnerEndedRoutinesDoNotResume) {
  Scene& s = EmptyScene();
  Host& a = s.CreateObject("A").Add<Host>();
  Host& b = s.CreateObject("B").Add<Host>();
  RoutineId id = a.StartRoutine(a.Forever());
  b.StartRoutine(b.Forever());
  Frames(2);
  a.StopRoutine(id);
  b.Owner().SetSwitchedOn(false);
  size_t na = a.marks.size(), nb = b.marks.size();
  Frames(3);
  EXPECT_EQ(a.marks.size(), na);
  EXPECT_EQ(b.marks.size(), nb);
  Host& c = s.CreateObject("C").Add<Host>();
  c.StartRoutine(c.Forever());
  Destroy(c.Owner());
  Frames(2);
  // Zero also covers b: switching its owner off ended the routine and did not just suspend it.
  EXPECT_EQ(Eng().RunningRoutineCount(), 0u);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
  Scene& s = EmptyScene();
  Host& a = s.CreateObject("A").Add<Host>();
  a.StartRoutine(a.Throws());
  a.StartRoutine(a.Forever());
  Frames(3);
  EXPECT_EQ(Logs().CountContaining("during coroutine: routine failed"), 1);
  // One mark at the start and one in each of three frames, so the throw next to it cost this
  // routine nothing.
  EXPECT_EQ(a.marks.size(), 4u);
}
