/*
 * Feeds hand-made touch frames to a PointerRouter and checks which object gets which pointer
 * events, and in what order. Each button carries a Recorder that writes its events to one global
 * log, and most tests compare that log with a complete expected list, so an extra event fails as
 * well as a missing one. The buttons overlap, and the named points hit both, one or neither of
 * them. The log outlives a test, so SetUp clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/PointerRouter.h"
#include "support/CallLog.h"
#include "support/TempDir.h"

namespace {

testsupport::CallLog g_Log;

// Writes "<object>:<event>" for every pointer event it takes.
class Recorder final : public engine::Component,
                       public engine::IPressReceiver,
                       public engine::IReleaseReceiver,
                       public engine::IClickReceiver,
                       public engine::IHoverBeginReceiver,
                       public engine::IHoverEndReceiver {
 public:
  ENGINE_COMPONENT(Recorder)
  void OnPress(const engine::PointerEvent& d) override { Write("down", d); }
  void OnRelease(const engine::PointerEvent& d) override { Write("up", d); }
  void OnClick(const engine::PointerEvent& d) override { Write("click", d); }
  void OnHoverBegin(const engine::PointerEvent& d) override { Write("enter", d); }
  void OnHoverEnd(const engine::PointerEvent& d) override { Write("exit", d); }

 private:
  void Write(const char* what, const engine::PointerEvent& d) {
    // Pointer 0 gets no suffix: its press on Front reads "Front:down", that of pointer 1
    // "Front:down#1".
    g_Log.Add(Name() + ":" + what + (d.PointerId ? "#" + std::to_string(d.PointerId) : ""));
  }
};

engine::Touch T(int32_t id, engine::TouchState phase, glm::vec2 p) {
  engine::Touch t;
  t.FingerId = id;
  t.State = phase;
  t.Position = p;
  return t;
}

class PointerRouting : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    g_Log.Clear();
    // Two overlapping buttons: Back covers x 0..600, Front (drawn later) x 400..1000.
    m_Back = &Button("Back", {0.f, 0.f}, {0.6f, 0.1f});
    m_Front = &Button("Front", {0.4f, 0.f}, {1.f, 0.1f});
  }
  engine::SceneObject& Button(const char* name, glm::vec2 aMin, glm::vec2 aMax) {
    // With size zero the element fills the span between its anchors: 0 to 0.6 of 1000 is x 0..600,
    // and 0 to 0.1 of 2000 is y 0..200. The Image is what a pointer can hit, the Recorder what
    // handles the event.
    auto& rt = Element(name, nullptr, aMin, aMax, {0.f, 0.f});
    rt.Owner().Add<engine::Image>();
    rt.Owner().Add<Recorder>();
    return rt.Owner();
  }
  void Frame(std::vector<engine::Touch> touches) {
    engine::InputFrame f;
    f.ScreenSize = {1000.f, 2000.f};
    f.Touches = std::move(touches);
    m_Events.Process(f);
  }
  using L = std::vector<std::string>;
  engine::PointerRouter m_Events;
  engine::SceneObject* m_Back = nullptr;
  engine::SceneObject* m_Front = nullptr;
};

// The first three lie at y 100, inside the height of the buttons; NOWHERE at y 1500 is far outside
// it.
const glm::vec2 OVERLAP{500.f, 100.f}, BACK_ONLY{100.f, 100.f}, FRONT_ONLY{900.f, 100.f}, NOWHERE{500.f, 1500.f};

TEST_F(PointerRouting, TopMostElementTakesTheTap) {
  EXPECT_EQ(engine::PointerRouter::RaycastTopmost(OVERLAP), m_Front);
  Frame({T(0, engine::TouchState::Down, OVERLAP)});
  Frame({T(0, engine::TouchState::Held, OVERLAP)});
  Frame({T(0, engine::TouchState::Up, OVERLAP)});
  // The Held frame adds nothing. Lifting ends the hover too, so the exit comes last. The
  // parentheses around the list keep its commas from splitting the macro's arguments.
  EXPECT_EQ(g_Log.Calls(), (L{"Front:enter", "Front:down", "Front:up", "Front:click", "Front:exit"}));
}

TEST_F(PointerRouting, NoClickWhenLiftedOnAnotherElement) {
  Frame({T(0, engine::TouchState::Down, FRONT_ONLY)});
  Frame({T(0, engine::TouchState::Moving, BACK_ONLY)});
  Frame({T(0, engine::TouchState::Up, BACK_ONLY)});
  // The release goes to the element that was pressed, although the finger is over Back by then;
  // the closing exit goes to the element under the finger.
  EXPECT_EQ(g_Log.Calls(), (L{"Front:enter", "Front:down", "Front:exit", "Back:enter", "Front:up", "Back:exit"}));
}

TEST_F(PointerRouting, ClickWhenDraggedOffAndBack) {
  Frame({T(0, engine::TouchState::Down, FRONT_ONLY)});
  Frame({T(0, engine::TouchState::Moving, NOWHERE)});
  Frame({T(0, engine::TouchState::Moving, FRONT_ONLY)});
  Frame({T(0, engine::TouchState::Up, FRONT_ONLY)});
  // Leaving the button does not cancel the press: a click depends on where the finger is lifted.
  EXPECT_EQ(g_Log.Calls(),
            (L{"Front:enter", "Front:down", "Front:exit", "Front:enter", "Front:up", "Front:click", "Front:exit"}));
}

TEST_F(PointerRouting, EachTouchIsItsOwnPointer) {
  Frame({T(0, engine::TouchState::Down, BACK_ONLY), T(1, engine::TouchState::Down, FRONT_ONLY)});
  Frame({T(0, engine::TouchState::Up, BACK_ONLY), T(1, engine::TouchState::Held, FRONT_ONLY)});
  Frame({T(1, engine::TouchState::Up, FRONT_ONLY)});
  // Within a frame the touches are handled one after the other in list order, so all events of
  // touch 0 come before those of touch 1.
  EXPECT_EQ(g_Log.Calls(), (L{"Back:enter", "Back:down", "Front:enter#1", "Front:down#1", "Back:up", "Back:click",
                              "Back:exit", "Front:up#1", "Front:click#1", "Front:exit#1"}));
}

TEST_F(PointerRouting, DisabledOrNonTargetGraphicsLetThePointerThrough) {
  m_Front->Find<engine::Image>()->SetEnabled(false);
  EXPECT_EQ(engine::PointerRouter::RaycastTopmost(OVERLAP), m_Back);
  m_Back->Find<engine::Image>()->SetHitTarget(false);
  EXPECT_EQ(engine::PointerRouter::RaycastTopmost(OVERLAP), nullptr);
  Frame({T(0, engine::TouchState::Down, OVERLAP)});
  Frame({T(0, engine::TouchState::Up, OVERLAP)});
  // Both Recorders are still in place, but without a graphic to hit no event reaches them.
  EXPECT_TRUE(g_Log.Empty());
}

TEST_F(PointerRouting, EventsBubbleToTheParentHandler) {
  // A label on a button: the label is hit, the button handles.
  auto& label = Element("Label", m_Front, {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f});
  // The label has an Image but no Recorder, so it covers Front and the events must climb to its
  // parent to be logged.
  label.Owner().Add<engine::Image>();
  Frame({T(0, engine::TouchState::Down, FRONT_ONLY)});
  Frame({T(0, engine::TouchState::Up, FRONT_ONLY)});
  EXPECT_EQ(g_Log.Calls(), (L{"Front:enter", "Front:down", "Front:up", "Front:click", "Front:exit"}));
}

TEST_F(PointerRouting, AnElementDestroyedWhilePressedIsForgotten) {
  Frame({T(0, engine::TouchState::Down, FRONT_ONLY)});
  engine::Destroy(*m_Front);
  // Until this step the object still exists and the release would reach it. Afterwards m_Front
  // must not be used.
  m_Engine->Step(0.02f);  // destruction happens at the end of the frame
  // Drops the enter and down of the press, so that the log shows just what the release causes.
  g_Log.Clear();
  Frame({T(0, engine::TouchState::Up, FRONT_ONLY)});
  EXPECT_TRUE(g_Log.Empty());
}

}  // namespace
