/*
 * Checks how callback lists treat equality, duplicates, changes during a raise and listener
 * errors. Listeners are plain structs bound by address, and most of them write their name to one
 * shared log, which the fixture clears before each test. The order of names in that log is what
 * shows who was called and when.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/EventAction.h"
#include "game/frame/MulticastCallback.h"
#include "game/frame/PlayerEvents.h"
#include "support/CallLog.h"
#include "support/TempDir.h"

using namespace game;

namespace {
testsupport::CallLog g_Log;

// The pointers are needed only by the listeners that change the channel while it is being raised.
// Field order matters, because the tests fill this struct by position.
struct Listener {
  std::string name;
  MulticastCallback<>* channel = nullptr;
  Listener* victim = nullptr;
  Listener* newcomer = nullptr;
  void OnEvent() { g_Log.Add(name); }
  void OnOther() { g_Log.Add(name + "-other"); }
  void UnsubscribeVictim() {
    g_Log.Add(name);
    // A newly bound action is enough to unsubscribe, since actions are equal when object and
    // operation are equal. No handle from the subscription has to be kept.
    channel->Unsubscribe(Action::Bind(victim, &Listener::OnEvent));
  }
  void SubscribeNewcomer() {
    g_Log.Add(name);
    channel->Subscribe(Action::Bind(newcomer, &Listener::OnEvent));
  }
  void Throw() { throw std::runtime_error("listener failed"); }
};

class CallbackTest : public ::testing::Test {
 protected:
  void SetUp() override { g_Log.Clear(); }
};
}  // namespace

TEST_F(CallbackTest, EqualByObjectAndOperation) {
  Listener a{"a"}, b{"b"};
  EXPECT_EQ(Action::Bind(&a, &Listener::OnEvent), Action::Bind(&a, &Listener::OnEvent));
  EXPECT_FALSE(Action::Bind(&a, &Listener::OnEvent) == Action::Bind(&b, &Listener::OnEvent));
  EXPECT_FALSE(Action::Bind(&a, &Listener::OnEvent) == Action::Bind(&a, &Listener::OnOther));
}

TEST_F(CallbackTest, DuplicatesAndLastEqualRemoval) {
  Listener a{"a"}, b{"b"};
  MulticastCallback<> m;
  m += Action::Bind(&a, &Listener::OnEvent);
  m += Action::Bind(&b, &Listener::OnEvent);
  m += Action::Bind(&a, &Listener::OnEvent);
  m.Invoke();
  EXPECT_EQ(g_Log.Calls(), (std::vector<std::string>{"a", "b", "a"}));
  g_Log.Clear();
  m -= Action::Bind(&a, &Listener::OnEvent);  // the last a goes
  m.Invoke();
  EXPECT_EQ(g_Log.Calls(), (std::vector<std::string>{"a", "b"}));
  m -= Action::Bind(&a, &Listener::OnOther);  // not subscribed: nothing changes
  EXPECT_EQ(m.Count(), 2u);
}

TEST_F(CallbackTest, ChangesDuringARaiseTakeEffectNextRaise) {
  MulticastCallback<> m;
  Listener victim{"victim"}, newcomer{"new"};
  Listener killer{"killer", &m, &victim};
  // The nullptr fills the victim slot so that the last value lands in newcomer.
  Listener adder{"adder", &m, nullptr, &newcomer};
  m += Action::Bind(&killer, &Listener::UnsubscribeVictim);
  m += Action::Bind(&adder, &Listener::SubscribeNewcomer);
  m += Action::Bind(&victim, &Listener::OnEvent);
  m.Invoke();
  // A raise works on the listeners present when it began: the victim is still called although it
  // was removed before its turn, and the newcomer is not called yet.
  EXPECT_EQ(g_Log.Calls(), (std::vector<std::string>{"killer", "adder", "victim"}));
  g_Log.Clear();
  m.Invoke();
  // The adder subscribes the newcomer a second time during this raise, but "new" appears once
  // because that copy counts only from a third raise on.
  EXPECT_EQ(g_Log.Calls(), (std::vector<std::string>{"killer", "adder", "new"}));
}

TEST_F(CallbackTest, ListenerErrorStopsTheRaiseAndReachesTheSender) {
  PlayerEvents events;
  Listener a{"a"}, bad{"bad"}, c{"c"};
  events.OnGetDiamond += Action::Bind(&a, &Listener::OnEvent);
  events.OnGetDiamond += Action::Bind(&bad, &Listener::Throw);
  events.OnGetDiamond += Action::Bind(&c, &Listener::OnEvent);
  // The exception leaves Invoke itself, so c, which stands after the failing listener, is never
  // reached.
  EXPECT_THROW(events.OnGetDiamond.Invoke(), std::runtime_error);
  EXPECT_EQ(g_Log.Calls(), std::vector<std::string>{"a"});
}

TEST_F(CallbackTest, EventActionPassesItsValue) {
  struct Sum {
    int total = 0;
    void Add(int v) { total += v; }
  } sum;
  EventAction<int> slot;
  slot.AddEvent(EventAction<int>::MyAction::Bind(&sum, &Sum::Add));
  slot.AddEvent(EventAction<int>::MyAction::Bind(&sum, &Sum::Add));
  slot.Execute(5);
  slot.RemoveEvent(EventAction<int>::MyAction::Bind(&sum, &Sum::Add));
  slot.Execute(1);
  // Two equal subscriptions add 5 twice, which makes 10. Removing one leaves the other, which adds
  // 1.
  EXPECT_EQ(sum.total, 11);
  EventAction<> empty;
  empty.Execute();  // no listeners: nothing happens
  EXPECT_FALSE(empty.HasListeners());
}
