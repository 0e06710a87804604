/*
 * Drives two buttons, A and B, with scripted touches and checks which callbacks come out, in what
 * order, and which button the shared manager holds as active. SetUp binds the down, click and exit
 * actions of both buttons to one Trace component, which appends a line per call, so a test can
 * compare the whole sequence at once. The manager is the state the two buttons share: while it
 * holds one, a press on the other is refused. The last test swaps the plain callbacks for the
 * numbered ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"

namespace {

using uitest::Counter;

// Records which callback of which button was raised, in order.
class Trace final : public engine::Component {
 public:
  ENGINE_COMPONENT(Trace)
  void Watch(game::ButtonController& b, std::string name) {
    m_Names.push_back(std::move(name));
    m_Buttons.emplace_back(&b);
  }
  // Index 0 is A and 1 is B purely by the order of the Watch calls, so both names must be
  // registered, A first, before a bound callback can fire.
  void DownA() { Lines.push_back(m_Names[0] + ":down"); }
  void ClickA() { Lines.push_back(m_Names[0] + ":click"); }
  void ExitA() { Lines.push_back(m_Names[0] + ":exit"); }
  void DownB() { Lines.push_back(m_Names[1] + ":down"); }
  void ClickB() { Lines.push_back(m_Names[1] + ":click"); }
  void ExitB() { Lines.push_back(m_Names[1] + ":exit"); }
  std::vector<std::string> Lines;

 private:
  std::vector<std::string> m_Names;
  std::vector<engine::Ref<game::ButtonController>> m_Buttons;
};

class Buttons : public uitest::UiTestFixture {
 protected:
  void SetUp() override {
    UiTestFixture::SetUp();
    a = &Button("A", {0.f, 0.f}, {0.5f, 0.5f});
    b = &Button("B", {0.5f, 0.5f}, {1.f, 1.f});
    trace = &Game().CreateObject("Trace").Add<Trace>();
    trace->Watch(*a, "A");
    trace->Watch(*b, "B");
    a->OnPointerDownAction += game::Action::Bind(trace, &Trace::DownA);
    a->OnPointerClickAction += game::Action::Bind(trace, &Trace::ClickA);
    a->OnPointerExitAction += game::Action::Bind(trace, &Trace::ExitA);
    b->OnPointerDownAction += game::Action::Bind(trace, &Trace::DownB);
    b->OnPointerClickAction += game::Action::Bind(trace, &Trace::ClickB);
    b->OnPointerExitAction += game::Action::Bind(trace, &Trace::ExitB);
    Frames(1);  // the buttons start and take the manager
  }
  using Lines = std::vector<std::string>;
  // On a 1000 by 2000 screen these are the centres of the two anchor rectangles: A spans x 0 to
  // 500 and y 0 to 1000, B the opposite quarter.
  const glm::vec2 inA{250.f, 500.f}, inB{750.f, 1500.f};
  game::ButtonController *a = nullptr, *b = nullptr;
  Trace* trace = nullptr;
};

TEST_F(Buttons, ATapRaisesDownClickExitAndFreesTheManager) {
  Tap(inA);
  EXPECT_EQ(trace->Lines, (Lines{"A:down", "A:click", "A:exit"}));
  EXPECT_EQ(Manager().ActiveButton(), nullptr);
  EXPECT_EQ(a->TouchCount(), 0);
}

// The refused press is never added to B's count, so the lift of that finger has nothing to release
// and leaves A active. B answers again once A's own finger is up.
TEST_F(Buttons, APressOnBWhileAIsHeldIsIgnoredUntilAIsReleased) {
  Down(inA, 0);
  Down(inB, 1);
  EXPECT_EQ(b->TouchCount(), 0);
  EXPECT_EQ(Manager().ActiveButton(), a);
  Up(inB, 1);  // the lift of the ignored finger: no click, no exit
  EXPECT_EQ(trace->Lines, (Lines{"A:down"}));
  Up(inA, 0);
  Tap(inB);
  EXPECT_EQ(trace->Lines, (Lines{"A:down", "A:click", "A:exit", "B:down", "B:click", "B:exit"}));
}

TEST_F(Buttons, TwoFingersOnOneButtonGiveOneDownAndTheLastLiftClicks) {
  Down(inA, 0);
  // The offset gives (270, 520), still well inside A, so both fingers land on the same button. The
  // count goes 1, 2, 1, 0 over the test, and callbacks come at the first press and the last lift.
  Down(inA + glm::vec2(20.f), 1);
  EXPECT_EQ(a->TouchCount(), 2);
  EXPECT_EQ(trace->Lines, (Lines{"A:down"}));
  Up(inA, 0);  // first lift: click suppressed, release only lowers the count
  EXPECT_EQ(trace->Lines, (Lines{"A:down"}));
  EXPECT_EQ(a->TouchCount(), 1);
  EXPECT_EQ(Manager().ActiveButton(), a);
  Up(inA + glm::vec2(20.f), 1);
  EXPECT_EQ(trace->Lines, (Lines{"A:down", "A:click", "A:exit"}));
  EXPECT_EQ(Manager().ActiveButton(), nullptr);
}

TEST_F(Buttons, ADisabledButtonIgnoresPresses) {
  a->SetEnableButton(false);
  EXPECT_FALSE(a->IsButtonEnable());
  Tap(inA);
  EXPECT_TRUE(trace->Lines.empty());
  EXPECT_EQ(Manager().ActiveButton(), nullptr);
}

// SetEnabled(false) turns off the component itself, unlike SetEnableButton. The hold ends inside
// that call with an exit and no click, before a further frame runs.
TEST_F(Buttons, AHeldButtonThatIsDisabledReleasesAndFreesTheManager) {
  Down(inA);
  a->SetEnabled(false);
  EXPECT_EQ(trace->Lines, (Lines{"A:down", "A:exit"}));
  EXPECT_EQ(Manager().ActiveButton(), nullptr);
  Tap(inB);  // nothing blocks the others
  EXPECT_EQ(trace->Lines, (Lines{"A:down", "A:exit", "B:down", "B:click", "B:exit"}));
}

TEST_F(Buttons, AHeldButtonWhoseObjectGoesAwayFreesTheManager) {
  Down(inA);
  a->Owner().SetSwitchedOn(false);
  EXPECT_EQ(Manager().ActiveButton(), nullptr);
  Tap(inB);
  EXPECT_EQ(trace->Lines.back(), "B:exit");
}

TEST_F(Buttons, AReleaseOnAButtonThatIsNotActiveChangesNothing) {
  Down(inA);
  // Called directly with no finger on B, to show that an exit from a button other than the active
  // one neither clears the manager nor lowers A's count.
  b->OnPointerExit();
  EXPECT_EQ(Manager().ActiveButton(), a);
  EXPECT_EQ(a->TouchCount(), 1);
  EXPECT_EQ(trace->Lines, (Lines{"A:down"}));
}

// The enable flag is consulted at the press, not at the lift: a press accepted earlier runs
// through to its click and exit.
TEST_F(Buttons, AClickStillCountsWhenTheButtonWasDisabledDuringThePress) {
  Down(inA);
  a->SetEnableButton(false);
  Up(inA);
  EXPECT_EQ(trace->Lines, (Lines{"A:down", "A:click", "A:exit"}));
}

TEST_F(Buttons, ANumberedButtonRaisesTheNumberedCallbacksOnly) {
  auto& counter = Game().CreateObject("Counter").Add<Counter>();
  // Once a number is set, the plain down, click and exit actions stay silent, and the numbered
  // click carries the number, here 3.
  a->SetiButtonNum(3);
  a->OnPointerClickAction_num += game::Callback<int32_t>::Bind(&counter, &Counter::HitNum);
  Tap(inA);
  EXPECT_TRUE(trace->Lines.empty());
  EXPECT_EQ(counter.Numbers, std::vector<int32_t>{3});
}

}  // namespace
