// The answer panels of a shipped gate, driven by a kinematic "Player" body
// moved through real triggers with real physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleEffect.h"
#include "engine/physics/Collision.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/stage/QuizGenerator.h"
#include "game/stage/StageFixture.h"
#include "game/walls/AnswerDecisionCollider.h"
#include "game/walls/CorrectWall.h"
#include "game/walls/CorrectWallPart.h"
#include "game/walls/DivideWall.h"
#include "game/walls/InCorrectWall.h"
#include "support/CallLog.h"

namespace {

class AnswerWallsTest : public stagetest::StageFixture {
 protected:
  void SetUp() override {
    StageFixture::SetUp();
    LoadStage(1);
    m_Gate = game::QuizGenerator::Instance()->Gates().at(0);
    auto& events = Scene<game::PlayerEvents>();
    events.OnCollideAnswerDecisionWall.Subscribe(m_Hits.Note<game::Action>("decision"));
    events.OnCollideInCorrectWall.Subscribe(m_Hits.Note<game::Action>("wrong"));
    events.OnCollideCorrectWall.Subscribe(m_Hits.Note<game::Action>("right"));
  }
  void TearDown() override {
    auto& events = Scene<game::PlayerEvents>();
    events.OnCollideAnswerDecisionWall.Unsubscribe(m_Hits.Note<game::Action>("decision"));
    events.OnCollideInCorrectWall.Unsubscribe(m_Hits.Note<game::Action>("wrong"));
    events.OnCollideCorrectWall.Unsubscribe(m_Hits.Note<game::Action>("right"));
    StageFixture::TearDown();
  }
  game::CorrectWall& Correct() { return *m_Gate->CorrectWall()->FindInTree<game::CorrectWall>(true); }
  std::vector<game::InCorrectWall*> Wrongs() {
    std::vector<game::InCorrectWall*> out;
    m_Gate->Owner().FindAllInTree(out, true);
    return out;
  }
  float GateZ() { return m_Gate->GetTransform().Position().z; }

  game::Quiz* m_Gate = nullptr;
  testsupport::CallLog m_Hits;  // "decision", "wrong" and "right" for the runner's hits
};

TEST_F(AnswerWallsTest, WrongPanelLocksTheGateKnockBackClearsTheDecisionTriggerAndStandUpReArms) {
  game::InCorrectWall& wrong = *Wrongs().at(0);
  const float x = wrong.GetTransform().Position().x;
  MakeRunner({x, 0.f, GateZ() - 8.f});
  RunTo({x, 0.f, GateZ() - 0.4f});
  EXPECT_EQ(m_Hits.Count("decision"), 1);
  EXPECT_EQ(m_Hits.Count("wrong"), 1);
  EXPECT_EQ(m_Hits.Count("right"), 0);
  EXPECT_TRUE(wrong.IsCollide());
  EXPECT_TRUE(wrong.IncorrectCollider()->Enabled()) << "the hit panel keeps its own trigger";
  EXPECT_FALSE(Correct().CorrectWallCollider()->Enabled()) << "the correct panel is locked";
  EXPECT_FALSE(Correct().BrakableCollider()->Enabled());
  for (game::InCorrectWall* other : Wrongs())
    if (other != &wrong) {
      EXPECT_FALSE(other->IncorrectCollider()->Enabled());
    }

  // Still inside the trigger: nothing more. The shipped knock-back (impulse
  // power / acceleration) carries the runner back out of the decision trigger.
  Frames(3);
  EXPECT_EQ(m_Hits.Count("wrong"), 1);
  RunTo({x, 0.f, GateZ() - 0.4f - 2.5f});
  Scene<game::PlayerEvents>().OnPlayerStandUp.Invoke();
  EXPECT_FALSE(wrong.IsCollide());
  EXPECT_TRUE(Correct().CorrectWallCollider()->Enabled());
  EXPECT_FALSE(Correct().IsCollide());
  for (game::InCorrectWall* w : Wrongs()) EXPECT_TRUE(w->IncorrectCollider()->Enabled());

  RunTo({x, 0.f, GateZ() - 0.4f});
  EXPECT_EQ(m_Hits.Count("decision"), 2) << "parkour again on the second approach";
  EXPECT_EQ(m_Hits.Count("wrong"), 2) << "the same wrong panel reacts again after standing up";
}

// The contrast ratio of two colours by their relative luminance (1 to 21).
float Contrast(glm::vec4 a, glm::vec4 b) {
  auto luminance = [](glm::vec4 c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.x) + 0.7152f * lin(c.y) + 0.0722f * lin(c.z);
  };
  const float la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

TEST_F(AnswerWallsTest, AWrongHitsParticlesStandOutAgainstBothPanelColours) {
  game::InCorrectWall& wrong = *Wrongs().at(0);
  const float x = wrong.GetTransform().Position().x;
  MakeRunner({x, 0.f, GateZ() - 8.f});
  RunTo({x, 0.f, GateZ() - 0.4f});
  ASSERT_EQ(m_Hits.Count("wrong"), 1);
  engine::SceneObject* burst = nullptr;
  for (engine::SceneObject* root : Game().RootObjects())
    if (root->Name().find("WallHitParticle") != std::string::npos) burst = root;
  ASSERT_NE(burst, nullptr);
  const glm::vec4 colour = burst->Find<engine::ParticleEffect>()->Template().StartColor;
  for (const auto& panel : wrong.WallMaterials()) {
    ASSERT_TRUE(panel);
    EXPECT_GE(Contrast(colour, panel->Color()), 3.f)
        << "against a panel coloured " << panel->Color().x << ", " << panel->Color().y << ", " << panel->Color().z;
  }
}

TEST_F(AnswerWallsTest, CorrectPanelRaisesOnceHidesPicturesAndFreesTheSlab) {
  game::CorrectWall& right = Correct();
  const float x = right.GetTransform().Position().x;
  engine::Ref<engine::SceneObject> slab(&right.BrakableWallTransform()->Owner());
  ASSERT_TRUE(slab->Find<engine::PhysicsBody>()->IsKinematic());
  int corrects = 0;
  std::vector<std::string> order;
  struct Order {
    std::vector<std::string>* Out;
    void Correct() { Out->push_back("OnCorrect"); }
    void Player() { Out->push_back("OnCollideCorrectWall"); }
  } rec{&order};
  right.OnCorrect.Subscribe(game::Action::Bind(&rec, &Order::Correct));
  Scene<game::PlayerEvents>().OnCollideCorrectWall.Subscribe(game::Action::Bind(&rec, &Order::Player));

  MakeRunner({x, 0.f, GateZ() - 8.f});
  RunTo({x, 0.f, GateZ() - 3.f});
  EXPECT_FALSE(slab->Find<engine::PhysicsBody>()->IsKinematic()) << "the setter freed the slab";
  RunTo({x, 0.f, GateZ() + 1.f});
  corrects = m_Hits.Count("right");
  EXPECT_EQ(corrects, 1);
  EXPECT_EQ(m_Hits.Count("wrong"), 0);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], "OnCollideCorrectWall");
  EXPECT_EQ(order[1], "OnCorrect");
  EXPECT_TRUE(right.IsCollide());
  EXPECT_FALSE(right.AnswerSprite()->Enabled());
  EXPECT_FALSE(m_Gate->QuestionSprite()->Enabled()) << "the question hides once solved";
  EXPECT_FALSE(slab.IsAlive()) << "the slab broke into shards";
  int32_t shards = 0;
  for (const auto& o : Game().Objects())
    shards += o->Layer() == engine::Layers::LayerIndex("WallPart") && !o->IsDestroyQueued() ? 1 : 0;
  EXPECT_GT(shards, 1);
  for (game::InCorrectWall* w : Wrongs()) EXPECT_FALSE(w->IncorrectCollider()->Enabled());
  EXPECT_TRUE(right.CorrectWallCollider()->Enabled()) << "the hit panel keeps its own collider";
  EXPECT_NE(Game().FindRoot("WallBreakParticle"), nullptr);

  // Stand-up switches the colliders back on, but a solved panel never fires again.
  Scene<game::PlayerEvents>().OnPlayerStandUp.Invoke();
  engine::Collision again;
  again.OtherObject = m_Runner;
  again.OtherTransform = &m_Runner->GetTransform();
  m_Runner->GetTransform().SetPosition({x, 0.f, GateZ()});
  EXPECT_FALSE(right.OnCollideCorrectWall(again));
  EXPECT_EQ(m_Hits.Count("right"), 1);
  Scene<game::PlayerEvents>().OnCollideCorrectWall.Unsubscribe(game::Action::Bind(&rec, &Order::Player));
}

// The correct panel's borders are outside it; the incorrect panel's are inside.
TEST_F(AnswerWallsTest, CorrectBordersAreStrictIncorrectBordersInclusive) {
  game::CorrectWall& right = Correct();
  game::InCorrectWall& wrong = *Wrongs().at(0);
  const float cw = right.CorrectWallCollider()->Size().x, cx = right.GetTransform().Position().x;
  const float ww = wrong.WallTransform()->LocalScale().x, wx = wrong.GetTransform().Position().x;
  engine::SceneObject& runner = MakeRunner({0.f, 0.f, GateZ() - 20.f});
  engine::SceneObject& stranger = Game().CreateObject("Stranger");
  stranger.Add<engine::BoxCollider>().SetTrigger(true);
  struct Case {
    const char* What;
    float Offset;  // from the panel's centre, in panel widths
    bool Player;
    bool CorrectHits, WrongHits;
  };
  const Case cases[] = {
      {"centre", 0.f, true, true, true},
      {"just inside", 0.499f, true, true, true},
      {"on the border", 0.5f, true, false, true},
      {"just outside", 0.501f, true, false, false},
      {"not the player", 0.f, false, false, false},
  };
  for (const Case& c : cases)
    for (float side : {-1.f, 1.f}) {
      engine::SceneObject& who = c.Player ? runner : stranger;
      who.GetTransform().SetPosition({wx + side * c.Offset * ww, 0.f, GateZ() - 20.f});
      const int before = m_Hits.Count("wrong");
      wrong.OnTriggerBegin(*who.Find<engine::BoxCollider>());
      EXPECT_EQ(m_Hits.Count("wrong") - before, c.WrongHits ? 1 : 0) << c.What << " " << side;
      if (m_Hits.Count("wrong") > before) Scene<game::PlayerEvents>().OnPlayerStandUp.Invoke();
      if (c.CorrectHits) continue;  // a valid hit is once-only: tried last
      who.GetTransform().SetPosition({cx + side * c.Offset * cw, 0.f, GateZ() - 20.f});
      engine::Collision hit;
      hit.OtherObject = &who;
      hit.OtherTransform = &who.GetTransform();
      EXPECT_FALSE(right.OnCollideCorrectWall(hit)) << c.What << " " << side;
      EXPECT_FALSE(right.IsCollide());
    }
  EXPECT_EQ(m_Hits.Count("right"), 0);
  runner.GetTransform().SetPosition({cx - 0.499f * cw, 0.f, GateZ() - 20.f});
  engine::Collision hit;
  hit.OtherObject = &runner;
  hit.OtherTransform = &runner.GetTransform();
  EXPECT_TRUE(right.OnCollideCorrectWall(hit));
  EXPECT_FALSE(right.OnCollideCorrectWall(hit)) << "once only";
  EXPECT_EQ(m_Hits.Count("right"), 1);
}

// While a wrong hit locks the gate, running into the correct panel does nothing.
TEST_F(AnswerWallsTest, LockedCorrectPanelIgnoresContactsUntilStandUp) {
  game::CorrectWall& right = Correct();
  game::InCorrectWall& wrong = *Wrongs().at(0);
  engine::SceneObject& runner = MakeRunner({wrong.GetTransform().Position().x, 0.f, GateZ() - 20.f});
  wrong.OnTriggerBegin(*runner.Find<engine::BoxCollider>());
  ASSERT_EQ(m_Hits.Count("wrong"), 1);
  runner.GetTransform().SetPosition({right.GetTransform().Position().x, 0.f, GateZ()});
  engine::Collision hit;
  hit.OtherObject = &runner;
  hit.OtherTransform = &runner.GetTransform();
  EXPECT_FALSE(right.OnCollideCorrectWall(hit));
  Scene<game::PlayerEvents>().OnPlayerStandUp.Invoke();
  EXPECT_TRUE(right.OnCollideCorrectWall(hit));
  EXPECT_TRUE(m_Gate->QuestionSprite() && !m_Gate->QuestionSprite()->Enabled());
}

// What a listener of a panel's event finds: the gate's other panels already
// locked. A panel that was hit joins the gate's lock again, so a later hit on
// another panel of the gate (after standing up) locks it too.
struct LockProbe {
  std::function<bool()> OthersLocked;
  std::vector<bool> Heard;
  void Hear() { Heard.push_back(OthersLocked()); }
  game::Action Callback() { return game::Action::Bind(this, &LockProbe::Hear); }
};

TEST_F(AnswerWallsTest, APanelsEventFindsTheOthersLockedAndAHitPanelIsLockedByTheNextHit) {
  game::CorrectWall& right = Correct();
  game::InCorrectWall& wrong = *Wrongs().at(0);
  auto othersOfWrongLocked = [&] {
    bool locked = !right.CorrectWallCollider()->Enabled() && !right.BrakableCollider()->Enabled();
    for (game::InCorrectWall* other : Wrongs())
      if (other != &wrong) locked = locked && !other->IncorrectCollider()->Enabled();
    return locked;
  };
  auto othersOfRightLocked = [&] {
    bool locked = true;
    for (game::InCorrectWall* w : Wrongs()) locked = locked && !w->IncorrectCollider()->Enabled();
    return locked;
  };
  LockProbe onWrong{othersOfWrongLocked, {}}, onRight{othersOfRightLocked, {}};
  auto& events = Scene<game::PlayerEvents>();
  events.OnCollideInCorrectWall.Subscribe(onWrong.Callback());
  events.OnCollideCorrectWall.Subscribe(onRight.Callback());

  engine::SceneObject& runner = MakeRunner({wrong.GetTransform().Position().x, 0.f, GateZ() - 20.f});
  wrong.OnTriggerBegin(*runner.Find<engine::BoxCollider>());
  events.OnPlayerStandUp.Invoke();
  runner.GetTransform().SetPosition({right.GetTransform().Position().x, 0.f, GateZ()});
  engine::Collision hit;
  hit.OtherObject = &runner;
  hit.OtherTransform = &runner.GetTransform();
  ASSERT_TRUE(right.OnCollideCorrectWall(hit));
  events.OnCollideInCorrectWall.Unsubscribe(onWrong.Callback());
  events.OnCollideCorrectWall.Unsubscribe(onRight.Callback());

  EXPECT_EQ(onWrong.Heard, std::vector<bool>{true}) << "the wrong hit's listeners find the gate's other panels locked";
  EXPECT_EQ(onRight.Heard, std::vector<bool>{true})
      << "the correct hit locks every wrong panel, the one hit before too, before its listeners hear it";
}

// A divider post pushes a runner that leans on it away from it, on either side, and
// one straight ahead of it towards +x. The gate's post stands in the corridor's
// middle here, as a post between two answer slots does, clear of the side walls.
TEST_F(AnswerWallsTest, DividerPostsPushTheRunnerAwayFromThem) {
  ASSERT_FALSE(m_Gate->DivideWalls().empty());
  engine::Transform& post = m_Gate->DivideWalls()[0]->GetTransform();
  post.SetPosition({0.f, post.Position().y, post.Position().z});
  Frames(1);
  const glm::vec3 p = post.Position();
  const glm::vec3 size = post.LocalScale();
  struct Case {
    float side;  // where the runner stands: -1 left of the post, +1 right of it, 0 in line
    float expectPush;
  };
  for (const Case c : {Case{+1.f, +1.f}, Case{-1.f, -1.f}, Case{0.f, 0.f}}) {
    SCOPED_TRACE(testing::Message() << "side " << c.side);
    // A free body, 0.6 wide, just touching the post's side (or its front face).
    glm::vec3 at{p.x + c.side * (size.x * 0.5f + 0.29f), 0.f, p.z};
    if (c.side == 0.f) at.z = p.z - size.z * 0.5f - 0.29f;
    engine::SceneObject& runner = Game().CreateObject("Runner");
    runner.SetTag("Player");
    runner.GetTransform().SetPosition(at);
    auto& box = runner.Add<engine::BoxCollider>();
    box.SetSize({0.6f, 1.6f, 0.6f});
    box.SetCenter({0.f, 0.8f, 0.f});
    auto& body = runner.Add<engine::PhysicsBody>();
    body.SetGravityEnabled(false);
    body.SetLockedAxes(engine::kLockTurn | engine::kLockMoveY);
    if (c.side != 0.f) {
      Frames(3);
      EXPECT_GT(body.Velocity().x * c.expectPush, 0.f) << "velocity " << body.Velocity().x;
      EXPECT_GT((runner.GetTransform().Position().x - at.x) * c.expectPush, 0.f);
    } else {
      // Exactly in line (which a simulated contact hardly keeps): towards +x.
      Frames(1);
      runner.GetTransform().SetPosition({p.x, at.y, at.z});
      body.SetVelocity(glm::vec3(0.f));
      engine::Collision touch;
      touch.OtherObject = &runner;
      touch.OtherTransform = &runner.GetTransform();
      m_Gate->DivideWalls()[0]->Find<game::DivideWall>()->OnCollisionStay(touch);
      EXPECT_GT(body.Velocity().x, 0.f);
    }
    engine::Destroy(runner);
    Frames(1);
  }
}

// Every panel of the built stage takes the first of its two materials right of the
// corridor's middle (x > 0) and the second at or left of it, the middle slot of an odd
// gate included.
TEST_F(AnswerWallsTest, PanelsRightOfTheMiddleTakeTheFirstMaterialTheRestTheSecond) {
  int atMiddle = 0, right = 0;
  const auto check = [&](const engine::Component& panel, engine::Transform* drawn) {
    ASSERT_NE(drawn, nullptr);
    const auto* renderer = drawn->Owner().Find<engine::Renderer>();
    ASSERT_NE(renderer, nullptr);
    const float x = panel.GetTransform().Position().x;
    EXPECT_EQ(renderer->MaterialIn(0)->Name(), x > 0.f ? "PanelRight" : "PanelLeft") << "panel at x " << x;
    atMiddle += x == 0.f;
    right += x > 0.f;
  };
  for (game::Quiz* gate : game::QuizGenerator::Instance()->Gates()) {
    std::vector<game::CorrectWall*> corrects;
    std::vector<game::InCorrectWall*> wrongs;
    gate->Owner().FindAllInTree(corrects, true);
    gate->Owner().FindAllInTree(wrongs, true);
    for (game::CorrectWall* c : corrects) check(*c, c->BrakableWallTransform());
    for (game::InCorrectWall* w : wrongs)
      check(*w, w->IncorrectCollider() ? &w->IncorrectCollider()->GetTransform() : nullptr);
  }
  EXPECT_GT(right, 0);
  if (atMiddle == 0) {
    // No gate of this stage has a middle slot: put one panel of each kind there and
    // size it again, which picks its material.
    game::InCorrectWall& wrong = *Wrongs().at(0);
    wrong.GetTransform().SetPosition({0.f, wrong.GetTransform().Position().y, wrong.GetTransform().Position().z});
    wrong.SetWallSize(2);
    check(wrong, &wrong.IncorrectCollider()->GetTransform());
    game::CorrectWall& correct = Correct();
    correct.GetTransform().SetPosition({0.f, correct.GetTransform().Position().y, correct.GetTransform().Position().z});
    correct.SetWallSize(2);
    check(correct, correct.BrakableWallTransform());
  }
  EXPECT_GT(atMiddle, 0);
}

// A loose piece of the correct panel hangs still (kinematic, asleep) under gravity
// until the break wakes it, and then falls.
TEST_F(AnswerWallsTest, ALoosePanelPieceHangsStillUntilTheBreakLetsItFall) {
  engine::SceneObject& piece = Game().CreateObject("Piece");
  piece.GetTransform().SetPosition({0.f, 3.f, GateZ() + 30.f});
  piece.Add<engine::BoxCollider>().SetSize({0.3f, 0.3f, 0.1f});
  auto& body = piece.Add<engine::PhysicsBody>();
  auto& part = piece.Add<game::CorrectWallPart>();
  part.SetRigidbody(&body);
  Frames(20);
  EXPECT_TRUE(body.IsKinematic());
  EXPECT_FLOAT_EQ(piece.GetTransform().Position().y, 3.f);
  part.OnBrake();
  Frames(20);
  EXPECT_FALSE(body.IsKinematic());
  EXPECT_LT(piece.GetTransform().Position().y, 2.5f) << "it falls once broken off";
}

// The walls listen for the runner standing up (and the stage for the goal) from
// their start until they are destroyed: a reload leaves only the new scene's
// listeners on the shared channels, never a call into a wall that is gone.
TEST_F(AnswerWallsTest, AReloadLeavesOnlyTheNewScenesListenersOnTheChannels) {
  auto& standUp = Scene<game::PlayerEvents>().OnPlayerStandUp;
  auto& goal = Scene<game::StageEvents>().OnGoal;
  const size_t standUpListeners = standUp.Count();
  const size_t goalListeners = goal.Count();
  ASSERT_GT(standUpListeners, Wrongs().size()) << "every panel and decision trigger listens";
  LoadStage(1);
  EXPECT_EQ(standUp.Count(), standUpListeners);
  EXPECT_EQ(goal.Count(), goalListeners);
  standUp.Invoke();  // reaches only live walls
}

}  // namespace
