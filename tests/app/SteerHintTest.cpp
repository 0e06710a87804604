// The steering hint on the real game scenes, driven through the touch input:
// it shows on the first stage since launch, lasts through the start tap, goes
// at the first drag, comes back after three gates without steering, and a
// later stage of the same launch starts without it.
#include <gtest/gtest.h>

#include <vector>

#include "app/RunUiFixture.h"
#include "engine/render/Camera.h"
#include "game/frame/PlayerEvents.h"
#include "game/stage/Quiz.h"
#include "game/stage/QuizGenerator.h"
#include "game/walls/AnswerWall.h"
#include "support/OnScreen.h"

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

// In the run the hint stands clear of the gate ahead: while the player reads
// the answers and decides, neither its words nor its hand cover one.
TEST_F(SteerHint, InTheRunItCoversNoAnswerOfTheGateAhead) {
  StartRun();
  int shownFrames = 0;
  for (int i = 0; i < 900 && m_Gates < 1; ++i) {
    Frames(1);
    if (!Shown("Hint")) continue;
    ++shownFrames;
    const engine::Camera* camera = engine::Camera::Main();
    const game::QuizGenerator* quiz = game::QuizGenerator::Instance();
    ASSERT_TRUE(camera && quiz && !quiz->Gates().empty());
    std::vector<game::AnswerWall*> answers;
    quiz->Gates().front()->Owner().FindAllInTree(answers, false);
    ASSERT_GE(answers.size(), 2u);
    for (const char* part : {"HintText", "HintHand"}) {
      const runui::json element = Element(part);
      const runui::json& r = element["rect"];
      const engine::Rect hint{r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()};
      engine::Rect answer;
      for (const game::AnswerWall* a : answers)
        if (a->AnswerSprite() && testsupport::OnScreen(a->AnswerSprite()->Owner(), *camera, SCREEN, answer)) {
          EXPECT_FALSE(testsupport::Overlap(hint, answer)) << part << " over an answer at frame " << i;
        }
    }
  }
  EXPECT_EQ(m_Gates, 1);
  EXPECT_GT(shownFrames, 60) << "the hint shows through the approach to the first gate";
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
