// The steering hint on the real game scenes, driven through the touch input:
// it shows on the first stage since launch, lasts through the start tap, goes
// at the first drag, comes back after three gates without steering, and a
// later stage of the same launch starts without it.
#include <gtest/gtest.h>

#include "app/RunUiFixture.h"
#include "game/frame/PlayerEvents.h"

namespace {

class SteerHint : public runui::RunUiFixture {
 protected:
  void SetUp() override {
    RunUiFixture::SetUp();
    Boot();
    Asset<game::PlayerEvents>("PlayerEvents")
        .OnCollideAnswerDecisionWall.Subscribe(game::Action::Bind(this, &SteerHint::Gate));
  }
  void Gate() { ++m_Gates; }
  void Drag() {
    glm::vec2 finger{270.f, 300.f};
    Touch(finger, engine::TouchState::Down);
    finger.x += 3.f;
    Touch(finger, engine::TouchState::Moving, {3.f, 0.f});
    Touch(finger, engine::TouchState::Up);
  }
  int m_Gates = 0;
};

TEST_F(SteerHint, ShowsUntilTheFirstDragAndComesBackAfterThreeGatesWithoutSteering) {
  ASSERT_TRUE(Shown("Hint"));
  const float x0 = Middle(Element("HintHand")).x;
  Frames(12);
  EXPECT_GT(std::abs(Middle(Element("HintHand")).x - x0), 20.f) << "the hand sweeps";
  StartRun();
  EXPECT_TRUE(Shown("Hint")) << "the tap that starts the run is no steering";
  Frames(10);
  EXPECT_TRUE(Shown("Hint"));
  Drag();
  EXPECT_FALSE(Shown("Hint"));
  // Left alone, the runner reaches gate after gate; at the third the hint is back.
  for (int i = 0; i < 3000 && m_Gates < 3; ++i) {
    Frames(1);
    if (m_Gates < 3 && i % 15 == 0) {
      ASSERT_FALSE(Shown("Hint")) << "gate " << m_Gates;
    }
  }
  ASSERT_EQ(m_Gates, 3);
  EXPECT_TRUE(Shown("Hint"));
  Drag();
  EXPECT_FALSE(Shown("Hint"));
}

TEST_F(SteerHint, ALaterStageOfTheSameLaunchStartsWithoutIt) {
  StartRun();
  Tap("PauseButton");
  Tap("RestartButton");
  WaitForLoad();
  EXPECT_FALSE(Shown("Hint"));
  Frames(30);
  EXPECT_FALSE(Shown("Hint"));
  // A new launch shows it again.
  Restart();
  EXPECT_TRUE(Shown("Hint"));
}

}  // namespace
