// The runner of the real game scene through the first gate of stage 1, steered
// by touch into its wrong panel: the decision trigger starts a parkour move,
// the wrong panel knocks the runner back out of the trigger, it falls and
// stands up, and the stand-up re-arms the trigger, which fires again on the
// next approach.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Input.h"
#include "game/player/Player.h"
#include "game/stage/Quiz.h"
#include "game/stage/QuizGenerator.h"
#include "game/stage/StageFixture.h"
#include "support/CallLog.h"
#include "support/TempDir.h"

namespace {

class FullRunTest : public stagetest::StageFixture {};

TEST_F(FullRunTest, WrongPanelOfAShippedGateThenStandUpAndTheDecisionTriggerFiresAgain) {
  LoadStage(1);
  game::Quiz* gate = game::QuizGenerator::Instance()->Gates().at(0);
  ASSERT_NE(gate->InCorrectWall(), nullptr);
  const float wrongX = gate->InCorrectWall()->GetTransform().Position().x;
  engine::BoxCollider* trigger = gate->AnswerDecisionCollider();
  ASSERT_NE(trigger, nullptr);
  const float triggerBack = trigger->WorldBounds().Min().z;

  auto& events = Scene<game::PlayerEvents>();
  testsupport::CallLog rec;
  using game::Action;
  events.OnCollideAnswerDecisionWall.Subscribe(rec.Note<Action>("decision"));
  events.OnCollideInCorrectWall.Subscribe(rec.Note<Action>("wrong"));
  events.OnPlayerStandUp.Subscribe(rec.Note<Action>("standup"));
  events.OnCollideCorrectWall.Subscribe(rec.Note<Action>("correct"));

  game::Player& runner = *game::Player::Instance();
  Scene<game::UIEvents>("UIEvents").OnTouchGameStartArea.Invoke();
  bool parkour = false, fell = false;
  float backmost = 1e9f;
  for (int frame = 0; frame < 900 && rec.Size() < 4; ++frame) {
    // A finger steering towards the wrong panel's middle.
    const float x = runner.Transform()->Position().x;
    engine::InputFrame f;
    f.Touches.push_back(engine::Touch{
        0, {270.f, 300.f}, {std::clamp((wrongX - x) * 8.f, -15.f, 15.f), 0.f}, engine::TouchState::Moving});
    engine::Input::SetFrame(f);
    Frames(1);
    const engine::Animator& a = *runner.Animator();
    const std::string playing = a.IsCrossFading() ? a.NextState().Name : a.CurrentState().Name;
    if (rec.Size() == 1 && playing.rfind("Parkour_", 0) == 0) parkour = true;
    if (rec.Size() == 2 && playing == "Dead") fell = true;
    if (rec.Size() >= 2 && rec.Size() < 4) backmost = std::min(backmost, runner.Transform()->Position().z);
  }
  engine::Input::SetFrame({});
  ASSERT_EQ(rec.Calls(), (std::vector<std::string>{"decision", "wrong", "standup", "decision"}));
  EXPECT_TRUE(parkour);
  EXPECT_TRUE(fell);
  // The knock-back carried the runner's whole collider back out of the trigger.
  const auto* box = runner.Owner().Find<engine::BoxCollider>();
  EXPECT_LT(backmost + box->Center().z + box->Size().z * 0.5f, triggerBack);

  events.OnCollideAnswerDecisionWall.Unsubscribe(rec.Note<Action>("decision"));
  events.OnCollideInCorrectWall.Unsubscribe(rec.Note<Action>("wrong"));
  events.OnPlayerStandUp.Unsubscribe(rec.Note<Action>("standup"));
  events.OnCollideCorrectWall.Unsubscribe(rec.Note<Action>("correct"));
}

}  // namespace
