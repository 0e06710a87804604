// The runner through a gate built from the answer walls' own components, with
// real physics: the decision trigger starts a parkour move, a wrong panel
// knocks the runner back out of the trigger, it falls and stands up, the
// stand-up re-arms the trigger and the panel, and the next approach fires the
// decision trigger again.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/player/PlayerFixture.h"
#include "game/walls/AnswerDecisionCollider.h"
#include "game/walls/InCorrectWall.h"

namespace {

using AnimState = game::PlayerAnimation::AnimState;

struct EventCounter : engine::Object {
  std::vector<std::string>* log;
  std::vector<float>* times = nullptr;  // game time of each entry, when given
  void Note(const char* what) {
    log->push_back(what);
    if (times) times->push_back(engine::Time::GameTime());
  }
  void Decision() { Note("decision"); }
  void Wrong() { Note("wrong"); }
  void StandUp() { Note("standup"); }
};

class GateRunTest : public testsupport::PlayerFixture {
 protected:
  // A trigger 1 deep ending 0.5 before the panel: the knock-back (20 units per
  // second, braked at gain 8) carries the runner about 1.9 back, out of it.
  static constexpr float DECISION_Z = 10.f;
  static constexpr float PANEL_Z = 11.2f;

  void BuildExtra(engine::Scene& s) override {
    auto& events = Eng().SharedAssets().Get<game::PlayerEvents>("PlayerEvents");
    engine::SceneObject& decision = s.CreateObject("AnswerDecision");
    decision.GetTransform().SetPosition({0.f, 1.f, DECISION_Z});
    auto& trigger = decision.Add<engine::BoxCollider>();
    trigger.SetTrigger(true);
    trigger.SetSize({8.f, 2.f, 1.f});
    decision.Add<game::AnswerDecisionCollider>().SetPlayerEvents(&events);

    engine::SceneObject& panel = s.CreateObject("WrongPanel");
    panel.GetTransform().SetPosition({0.f, 1.f, PANEL_Z});
    panel.GetTransform().SetLocalScale({8.f, 2.f, 0.4f});
    auto& box = panel.Add<engine::BoxCollider>();
    box.SetTrigger(true);
    auto& wall = panel.Add<game::InCorrectWall>();
    wall.SetPlayerEvents(&events);
    wall.SetWallTransform(&panel.GetTransform());
    wall.SetIncorrectCollider(&box);
  }
};

TEST_F(GateRunTest, WrongPanelKnocksBackOutOfTheDecisionTriggerAndTheNextApproachFiresItAgain) {
  std::vector<std::string> log;
  EventCounter counter;
  counter.log = &log;
  PEvents().OnCollideAnswerDecisionWall.Subscribe(game::Action::Bind(&counter, &EventCounter::Decision));
  PEvents().OnCollideInCorrectWall.Subscribe(game::Action::Bind(&counter, &EventCounter::Wrong));
  PEvents().OnPlayerStandUp.Subscribe(game::Action::Bind(&counter, &EventCounter::StandUp));

  StartRun();
  bool parkourSeen = false, deadSeen = false;
  float leastZAfterHit = 1e9f;
  for (int frame = 0; frame < 150 && log.size() < 4; ++frame) {
    Frames(1);
    const std::string playing = Runner().Animator()->NextState().Name.empty() ? Runner().Animator()->CurrentState().Name
                                                                              : Runner().Animator()->NextState().Name;
    if (log.size() == 1 && (playing == "Parkour_Left" || playing == "Parkour_Right")) parkourSeen = true;
    if (log.size() == 2 && playing == "Dead") deadSeen = true;
    if (log.size() >= 2) leastZAfterHit = std::min(leastZAfterHit, Runner().Transform()->Position().z);
  }
  ASSERT_EQ(log, (std::vector<std::string>{"decision", "wrong", "standup", "decision"}));
  EXPECT_TRUE(parkourSeen);
  EXPECT_TRUE(deadSeen);
  // Knocked back until its collider was wholly in front of the decision trigger.
  EXPECT_LT(leastZAfterHit + 0.25f, DECISION_Z - 0.5f);
  EXPECT_EQ(Runner().State(), game::Player::PlayerState::Run);
  // And the re-armed panel knocks it back again on this second approach.
  for (int frame = 0; frame < 60 && log.size() < 5; ++frame) Frames(1);
  ASSERT_EQ(log.size(), 5u);
  EXPECT_EQ(log.back(), "wrong");

  PEvents().OnCollideAnswerDecisionWall.Unsubscribe(game::Action::Bind(&counter, &EventCounter::Decision));
  PEvents().OnCollideInCorrectWall.Unsubscribe(game::Action::Bind(&counter, &EventCounter::Wrong));
  PEvents().OnPlayerStandUp.Unsubscribe(game::Action::Bind(&counter, &EventCounter::StandUp));
}

TEST_F(GateRunTest, AfterAKnockBackTheRunnerRunsAtLeastEightTenthsOfASecondBeforeReachingThePanelAgain) {
  std::vector<std::string> log;
  std::vector<float> times;
  EventCounter counter;
  counter.log = &log;
  counter.times = &times;
  PEvents().OnCollideInCorrectWall.Subscribe(game::Action::Bind(&counter, &EventCounter::Wrong));
  PEvents().OnPlayerStandUp.Subscribe(game::Action::Bind(&counter, &EventCounter::StandUp));
  StartRun();
  // The shipped speed, and faster ones the debug menu can set.
  for (float speed : {12.f, 18.f, 26.f}) {
    Data().SetForwardMoveSpeed(speed);
    log.clear();
    times.clear();
    for (int frame = 0; frame < 600 && log.size() < 4; ++frame) Frames(1);
    ASSERT_EQ(log, (std::vector<std::string>{"wrong", "standup", "wrong", "standup"})) << speed;
    EXPECT_GE(times[2] - times[1], 0.8f) << "at " << speed << " units a second";
    // Standing again: back to the start for the next speed.
    Body().SetVelocity(glm::vec3(0.f));
    Runner().Transform()->SetPosition({0.f, 0.f, 0.f});
    Frames(1);
  }
  PEvents().OnCollideInCorrectWall.Unsubscribe(game::Action::Bind(&counter, &EventCounter::Wrong));
  PEvents().OnPlayerStandUp.Unsubscribe(game::Action::Bind(&counter, &EventCounter::StandUp));
}

}  // namespace
